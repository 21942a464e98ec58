/*
 * Builds the whole sheet in its constructor from one AppUpdateInfo: a header with both versions
 * and a button to put the update off, then the release notes in a scrolling card, then a footer.
 * The notes row is made only when there are notes, and the footer holds either the download button
 * or a hint, depending on whether ServerURL accepts the link. The later button ends the dialog
 * with reject, the download button with accept once the link has been handed to the desktop.
 */
#include "shell/AppUpdateSheet.h"

#include "shell/ActionButton.h"
#include "shell/Colors.h"
#include "shell/PlainLabel.h"
#include "shell/RoundedCard.h"
#include "shell/Scrolling.h"
#include "shell/ServerURL.h"
#include "shell/SheetLook.h"
#include "shell/TextStyle.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

AppUpdateSheet::AppUpdateSheet(const std::optional<AppUpdateInfo> &info, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("update-sheet"));
    setWindowTitle(QStringLiteral("发现新版本"));
    setWindowModality(Qt::WindowModal);
    paintAsSheet(*this);
    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(24, 24, 24, 24);
    rows->setSpacing(16);
    setFixedWidth(sheetWidth);
    // The name, look and width are set before this return, so a sheet without an update still has
    // its frame.
    if (!info)
        return;

    auto *header = new QHBoxLayout;
    auto *titles = new QVBoxLayout;
    titles->setSpacing(4);
    titles->addWidget(plainLabel(QStringLiteral("发现 Sorvani 新版本 v") + info->latestVersion,
        systemFont(20, QFont::Bold), Colors::ink()));
    titles->addWidget(plainLabel(
        QStringLiteral("当前版本 v") + info->currentVersion, textFont(TextStyle::caption), Colors::muted()));
    header->addLayout(titles, 1);
    auto *later = new ActionButton(QStringLiteral("稍后再说"));
    later->setObjectName(QStringLiteral("update-later"));
    connect(later, &QAbstractButton::clicked, this, &QDialog::reject);
    header->addWidget(later, 0, Qt::AlignTop);
    rows->addLayout(header);

    if (!info->releaseNotes.isEmpty()) {
        QLabel *notes = plainLabel(info->releaseNotes, systemFont(13), Colors::ink());
        notes->setObjectName(QStringLiteral("update-notes"));
        notes->setWordWrap(true);
        notes->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        notes->setTextInteractionFlags(Qt::TextSelectableByMouse);
        notes->setContentsMargins(12, 12, 12, 12);
        QScrollArea *area = verticalScroller(notes);
        area->setObjectName(QStringLiteral("update-notes-area"));
        // A bar that is always there takes the same width however long the notes are, which the
        // height worked out below relies on.
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // The notes on white at 5 % in a card of radius 10, as tall as they are, between 90 and 200.
        auto *card = new RoundedPanel(10, withAlpha(Qt::white, 0.05));
        auto *inside = new QVBoxLayout(card);
        inside->setContentsMargins(0, 0, 0, 0);
        inside->addWidget(area);
        // Wrapped text has no height until its width is known, so it is measured at the width left
        // beside the bar: 480 - 24 - 24 = 432, less the bar. A height of 40 then becomes 90, 150
        // stays, and 600 becomes 200 and scrolls.
        const int width = sheetWidth - rows->contentsMargins().left() - rows->contentsMargins().right()
            - area->verticalScrollBar()->sizeHint().width();
        area->setFixedHeight(std::clamp(notes->heightForWidth(width), 90, 200));
        rows->addWidget(card);
    }

    auto *footer = new QHBoxLayout;
    footer->addStretch(1);
    if (const std::optional<QUrl> download = ServerURL::trusted(info->downloadURL)) {
        auto *button = new ActionButton(QStringLiteral("前往下载新版"), true);
        button->setObjectName(QStringLiteral("update-download"));
        button->setSymbol(QStringLiteral("arrow.down.circle.fill"));
        // The address is captured by value because `download` is gone once the constructor ends,
        // while the click comes later.
        connect(button, &QAbstractButton::clicked, this, [this, url = *download] {
            QDesktopServices::openUrl(url);
            accept();
        });
        footer->addWidget(button);
    } else {
        QLabel *hint = plainLabel(QStringLiteral("请前往购买群或网盘获取最新安装包"),
            textFont(TextStyle::caption), Colors::muted());
        hint->setObjectName(QStringLiteral("update-hint"));
        footer->addWidget(hint);
    }
    rows->addLayout(footer);
}
