#include "shell/FolderReveal.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A desktop that answers as told and notes what was asked of it.
struct DesktopStandIn {
    bool busShows = false;
    bool opens = false;
    QStringList asked; // "<method> <url>"
    QList<QUrl> opened;
    QList<QUrl> missing;

    FileManagerDesktop desktop()
    {
        return { [this](const QString &method, const QUrl &item, const FileManagerDesktop::Answer &answer) {
                    asked.append(method + u' ' + item.toString());
                    answer(busShows);
                },
            [this](const QUrl &item) {
                opened.append(item);
                return opens;
            },
            [this](const QUrl &item) { missing.append(item); } };
    }
};

} // namespace

TEST(FolderRevealTest, TheFileManagerThenTheDefaultHandlerThenTheAlert)
{
    const QUrl folder = QUrl::fromLocalFile(QStringLiteral("/photos/照片交付-20240501-180000"));
    const struct {
        const char *desktop;
        bool busShows;
        bool opens;
        // Counts are per action. The loop runs two actions, reveal and open, and therefore doubles
        // them.
        int opened;
        int missing;
    } cases[] = {
        { "a file manager on the bus", true, false, 0, 0 },
        { "none on the bus, a default handler", false, true, 1, 0 },
        { "neither", false, false, 1, 1 },
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.desktop);
        DesktopStandIn standIn { row.busShows, row.opens };
        fileManagerReveal(standIn.desktop())(folder);
        fileManagerFolderOpener(standIn.desktop())(folder);
        // The bus is asked first in all three cases. Revealing sends `ShowItems`, opening a folder
        // sends `ShowFolders`, both with the same URL.
        EXPECT_EQ(standIn.asked,
            QStringList({ "ShowItems " + folder.toString(), "ShowFolders " + folder.toString() }));
        // In the "neither" case both actions try the handler and then report the folder, giving 2
        // * 1 opened and 2 * 1 missing. With a bus answer of true both counts stay 0.
        EXPECT_EQ(standIn.opened.size(), 2 * row.opened);
        EXPECT_EQ(standIn.missing, QList<QUrl>(2 * row.missing, folder));
    }

    // Only what lies on the disk is shown.
    DesktopStandIn standIn;
    // A web URL is dropped before the first step: the bus is not asked and no alert is called for.
    fileManagerReveal(standIn.desktop())(QUrl(QStringLiteral("https://example.org/a.jpg")));
    EXPECT_TRUE(standIn.asked.isEmpty());
    EXPECT_TRUE(standIn.missing.isEmpty());
}

// With no file manager and no default handler, the action says so over the window it was taken in,
// naming the place to open by hand.
TEST(FolderRevealTest, NothingToShowItOpensAnAlertOverTheActiveWindow)
{
    QWidget window;
    window.resize(600, 400);
    window.show();
    window.activateWindow();
    // The alert attaches to the active window, so the test cannot go on until this one really is
    // active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    FileManagerDesktop desktop = FileManagerDesktop::system();
    desktop.ask
        = [](const QString &, const QUrl &, const FileManagerDesktop::Answer &answer) { answer(false); };
    desktop.open = [](const QUrl &) { return false; };
    const QUrl folder = QUrl::fromLocalFile(QStringLiteral("/photos/照片交付-20240501-180000"));
    fileManagerReveal(desktop)(folder);

    // Searching among the window's children also proves that the alert belongs to this window.
    auto *alert = window.findChild<QMessageBox *>(QStringLiteral("alert-file-manager"));
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->isVisible());
    // The alert blocks its own window and not the whole application. The action has already
    // returned while it is visible, so it does not wait for an answer.
    EXPECT_EQ(alert->windowModality(), Qt::WindowModal);
    EXPECT_EQ(alert->text(), QStringLiteral("操作提示"));
    EXPECT_EQ(alert->informativeText(),
        QStringLiteral("没有找到可用的文件管理器，无法显示这个位置。可以手动打开：\n"
                       "/photos/照片交付-20240501-180000"));
    ASSERT_EQ(alert->buttons().size(), 1);
    EXPECT_EQ(alert->buttons().first()->text(), QStringLiteral("知道了"));
    alert->buttons().first()->click();
    EXPECT_FALSE(alert->isVisible());
}
