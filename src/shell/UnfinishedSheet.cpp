/*
 * Builds a dialog with a title, one fixed line and a close button in a single column, and returns
 * it without showing it.
 */
#include "shell/UnfinishedSheet.h"

#include "shell/ActionButton.h"
#include "shell/Colors.h"
#include "shell/LinesLabel.h"
#include "shell/PlainLabel.h"
#include "shell/SheetLook.h"
#include "shell/TextStyle.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

QDialog *unfinishedSheet(const QString &title, const QString &objectName)
{
    // Created without a parent, so its lifetime is up to the caller; the widgets added to its
    // layouts become its children and go with it.
    auto *sheet = new QDialog;
    sheet->setObjectName(objectName);
    sheet->setWindowTitle(title);
    paintAsSheet(*sheet);

    auto *rows = new QVBoxLayout(sheet);
    rows->setContentsMargins(24, 24, 24, 24);
    rows->setSpacing(14);
    auto *titleLabel
        = new LinesLabel(textFont(TextStyle::title2, QFont::Bold), Colors::ink(), LinesLabel::allLines);
    titleLabel->setText(title);
    rows->addWidget(titleLabel);
    rows->addWidget(plainLabel(QStringLiteral("此功能尚未完成"), textFont(TextStyle::body), Colors::muted()));
    auto *buttons = new QHBoxLayout;
    // The stretch takes the spare width and pushes the button to the trailing edge.
    buttons->addStretch(1);
    auto *close = new ActionButton(QStringLiteral("关闭"), true);
    close->setObjectName(QStringLiteral("close"));
    QObject::connect(close, &QAbstractButton::clicked, sheet, &QDialog::reject);
    buttons->addWidget(close);
    rows->addLayout(buttons);
    sheet->setMinimumWidth(360);
    return sheet;
}
