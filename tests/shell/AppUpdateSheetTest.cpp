/*
 * Builds the update dialog from an AppUpdateInfo, or from nullopt, and checks it through its child
 * widgets and dialog signals. The texts() helper flattens a sheet into one list, so a single
 * comparison covers wording, order and absence of extras.
 */
#include "LinkCatcher.h"

#include "shell/ActionButton.h"
#include "shell/AppUpdateSheet.h"

#include <QLabel>
#include <QScrollArea>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

QStringList texts(const QWidget &sheet)
{
    QStringList all;
    // Labels come before buttons whatever their place on the sheet, and empty labels are skipped,
    // so expected lists must follow that order.
    for (const QLabel *label : sheet.findChildren<QLabel *>())
        if (!label->text().isEmpty())
            all.append(label->text());
    for (const ActionButton *button : sheet.findChildren<ActionButton *>())
        all.append(button->text());
    return all;
}

TEST(AppUpdateSheetTest, VersionsNotesAndDownload)
{
    LinkCatcher links;
    AppUpdateSheet sheet(
        AppUpdateInfo { "2.3.9", "2.4.0", "<b>更快</b>的导出", "https://127.0.0.1/sorvani.deb" });
    EXPECT_EQ(sheet.width(), 480);
    EXPECT_EQ(texts(sheet),
        QStringList({ "发现 Sorvani 新版本 v2.4.0", "当前版本 v2.3.9", "<b>更快</b>的导出", "稍后再说",
            "前往下载新版" }));
    const auto *notes = sheet.findChild<QLabel *>(QStringLiteral("update-notes"));
    ASSERT_TRUE(notes);
    // text() returns the same string in either format, so only this check shows that the tags are
    // displayed literally and not rendered as bold.
    EXPECT_EQ(notes->textFormat(), Qt::PlainText);
    const auto *area = sheet.findChild<QScrollArea *>(QStringLiteral("update-notes-area"));
    EXPECT_GE(area->height(), 90);
    EXPECT_LE(area->height(), 200);

    // The spy counts only signals emitted after it is made, so it must precede the click.
    QSignalSpy accepted(&sheet, &QDialog::accepted);
    sheet.findChild<ActionButton *>(QStringLiteral("update-download"))->click();
    EXPECT_EQ(links.opened, QList<QUrl>({ QUrl(QStringLiteral("https://127.0.0.1/sorvani.deb")) }));
    EXPECT_EQ(accepted.size(), 1);
}

TEST(AppUpdateSheetTest, AnUntrustedLinkGivesTheHintAndNoNotesNoArea)
{
    // In turn: empty, no scheme, upper-case scheme, another scheme, and a scheme that merely
    // starts with "http".
    for (const char *link :
        { "", "127.0.0.1/sorvani.deb", "HTTPS://127.0.0.1/sorvani.deb", "ftp://127.0.0.1/sorvani.deb", "httpfoo:x" }) {
        AppUpdateSheet sheet(AppUpdateInfo { "2.3.9", "2.4.0", "", QString::fromUtf8(link) });
        EXPECT_EQ(texts(sheet),
            QStringList({ "发现 Sorvani 新版本 v2.4.0", "当前版本 v2.3.9", "请前往购买群或网盘获取最新安装包",
                "稍后再说" }))
            << link;
        EXPECT_FALSE(sheet.findChild<QScrollArea *>());
    }
}

TEST(AppUpdateSheetTest, LaterDismissesAndNoUpdateIsAnEmptySheet)
{
    AppUpdateSheet sheet(AppUpdateInfo { "2.3.9", "2.4.0", "", "" });
    QSignalSpy rejected(&sheet, &QDialog::rejected);
    sheet.findChild<ActionButton *>(QStringLiteral("update-later"))->click();
    EXPECT_EQ(rejected.size(), 1);

    const AppUpdateSheet empty(std::nullopt);
    EXPECT_TRUE(texts(empty).isEmpty());
}

} // namespace
