/*
 * Runs the help inside real windows: the two first-use guides and the shortcut list. The view
 * decides which guide page is due from its seen flags, the current route and whether an import
 * confirmation is up, and the work area shows that page as an overlay. Tests drive this by keys,
 * button clicks and navigation, then compare the view's state with the widgets actually visible.
 * State changes at once, whereas a closed overlay may take a moment to disappear.
 */
#include "ShellFixture.h"

#include "shell/FirstGuideOverlay.h"
#include "shell/FolderOpenDelegate.h"
#include "shell/MainView.h"
#include "shell/WorkArea.h"
#include "shell/WorkAreaSheets.h"
#include "shell/Workbench.h"
#include "workspace/Desk.h"

#include <QAbstractButton>
#include <QDialog>
#include <QImage>
#include <QTest>

namespace {

class HelpInWindowTest : public ShellTest {
protected:
    // Waits until the window is active and not just visible, because keyboard shortcuts fire only
    // in an active window. The assertions return from this helper alone, not from the calling
    // test.
    static void open(Workbench &window)
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Null covers both a work area that has no sheets and sheets that show no guide, so callers
    // need a single test for "no guide".
    static FirstGuideOverlay *guide(Workbench &window)
    {
        WorkAreaSheets *sheets = window.mainView().workArea().sheets();
        return sheets ? sheets->guide() : nullptr;
    }

    static QDialog *shortcutList(Workbench &window)
    {
        // A closed list may still be a child of the window under the same name, so hidden dialogs
        // are passed over and null means that none is showing.
        for (auto *dialog : window.findChildren<QDialog *>(QStringLiteral("shortcut-list"))) {
            if (dialog->isVisible())
                return dialog;
        }
        return nullptr;
    }

    FolderOpenDelegate folders;
};

TEST_F(HelpInWindowTest, AFreshStartShowsTheHomeGuideOnce)
{
    {
        // The inner scope destroys the first window before the second is built. Both use the same
        // services, which is how the second one learns that the guide was seen.
        Workbench window(folders, probe.services());
        open(window);
        MainView &view = window.mainView();
        EXPECT_EQ(view.guidePage(), FirstGuidePage::home);
        FirstGuideOverlay *overlay = guide(window);
        ASSERT_NE(overlay, nullptr);
        EXPECT_TRUE(overlay->isVisible());
        EXPECT_EQ(overlay->accessibleName(), QStringLiteral("欢迎使用 Sorvani · 快速上手"));
        // The overlay has to cover the whole work area, or the parts left free would still take
        // clicks.
        EXPECT_EQ(overlay->geometry(), view.workArea().rect());

        // Return presses the guide's main button. That marks the page shown as seen and leaves the
        // project flag alone.
        QTest::keyClick(&window, Qt::Key_Return);
        EXPECT_EQ(view.guidePage(), std::nullopt);
        EXPECT_TRUE(view.sawHomeGuide());
        EXPECT_FALSE(view.sawProjectGuide());
        // The page is cleared immediately but the overlay goes later, so this has to be retried.
        QTRY_VERIFY(guide(window) == nullptr);
    }
    Workbench again(folders, probe.services());
    open(again);
    EXPECT_EQ(again.mainView().guidePage(), std::nullopt);
    EXPECT_EQ(guide(again), nullptr);
}

// Started on a folder with a fresh data root, as `./run.sh FOLDER`: the import confirmation shows alone,
// and the home guide follows once it is gone.
TEST_F(HelpInWindowTest, AStartOnAFolderShowsTheConfirmationThenTheGuide)
{
    const QString folder = scratch(QStringLiteral("2024-05-01 婚礼"));
    QDir().mkpath(folder);
    QImage photo(64, 48, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    photo.save(folder + QStringLiteral("/IMG_0001.JPG"), "JPEG");

    Workbench window(folders, probe.services());
    open(window);
    MainView &view = window.mainView();
    // The folder comes in through the delegate after the window is open, while the home guide is
    // still unseen.
    folders.open({ QUrl::fromLocalFile(folder) });
    QTRY_VERIFY_WITH_TIMEOUT(view.desk().importPreview().has_value(), 10000);
    QDialog *confirmation = nullptr;
    // The assignment sits inside the condition so that each retry searches again; the dialog does
    // not exist yet on the first tries.
    QTRY_VERIFY((confirmation = window.findChild<QDialog *>(QStringLiteral("sheet-importReview")))
        && confirmation->isVisible());
    EXPECT_EQ(view.guidePage(), std::nullopt);
    QTRY_VERIFY(guide(window) == nullptr);

    // Rejecting the confirmation drops the pending import, and with nothing left in front the home
    // guide becomes due at once.
    confirmation->reject();
    EXPECT_FALSE(view.desk().importPreview());
    EXPECT_EQ(view.guidePage(), FirstGuidePage::home);
    ASSERT_NE(guide(window), nullptr);
    EXPECT_TRUE(guide(window)->isVisible());
    // Being displayed does not count as seen; the flag is set when the guide is closed by its
    // button.
    EXPECT_FALSE(view.sawHomeGuide());
}

TEST_F(HelpInWindowTest, TheProjectGuideWaitsForItsScreenAndEndAllRetiresBoth)
{
    const WeddingJob job = scannedJob(QStringLiteral("a"));
    // Stored before the window is built, so the job is there when the desk navigates to its page.
    store({ job });
    Workbench window(folders, probe.services());
    open(window);
    MainView &view = window.mainView();
    Desk &desk = view.desk();
    ASSERT_EQ(view.guidePage(), FirstGuidePage::home);

    // The unseen project page replaces the home guide; the home flag stays.
    desk.navigate(DeskRoute::projectPage(job.id));
    EXPECT_EQ(view.guidePage(), FirstGuidePage::project);
    ASSERT_NE(guide(window), nullptr);
    EXPECT_EQ(guide(window)->page(), FirstGuidePage::project);
    EXPECT_FALSE(view.sawHomeGuide());

    // Leaving for the library keeps it until a button closes it.
    desk.navigate(DeskRoute::library());
    EXPECT_EQ(view.guidePage(), FirstGuidePage::project);
    // "end-all" sets both flags although just the project page is showing, so neither guide comes
    // back.
    guide(window)->findChild<QAbstractButton *>(QStringLiteral("end-all"))->click();
    EXPECT_EQ(view.guidePage(), std::nullopt);
    EXPECT_TRUE(view.sawHomeGuide());
    EXPECT_TRUE(view.sawProjectGuide());

    // Visits the screens of both guides again to show that neither is raised once they are
    // retired.
    desk.navigate(DeskRoute::projectPage(job.id));
    desk.navigate(DeskRoute::home());
    EXPECT_EQ(view.guidePage(), std::nullopt);
}

TEST_F(HelpInWindowTest, TheBackdropTakesEveryClick)
{
    Workbench window(folders, probe.services());
    open(window);
    FirstGuideOverlay *overlay = guide(window);
    ASSERT_NE(overlay, nullptr);
    // A click outside the card lands on the overlay and changes nothing.
    EXPECT_EQ(overlay->childAt(QPoint(5, 5)), nullptr);
    // Asks the work area which child is topmost at that point. The overlay must be the answer, or
    // the click would reach the controls beneath it.
    QWidget *under = window.mainView().workArea().childAt(QPoint(5, 5));
    EXPECT_EQ(under, overlay);
    QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(window.mainView().guidePage(), FirstGuidePage::home);
}

TEST_F(HelpInWindowTest, TheShortcutListOpensOnCtrlSlashAndLeadsToTheGuide)
{
    const WeddingJob job = scannedJob(QStringLiteral("a"));
    store({ job });
    Workbench window(folders, probe.services());
    MainView &view = window.mainView();
    // Both flags are set before the window is shown, so no guide appears that could take the keys
    // meant for the shortcut list.
    view.setSawHomeGuide(true);
    view.setSawProjectGuide(true);
    open(window);

    QTest::keyClick(&window, Qt::Key_Slash, Qt::ControlModifier);
    EXPECT_TRUE(view.showShortcutList());
    QDialog *list = shortcutList(window);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->width(), 560);
    // Closing the dialog itself has to reset the view's flag as well. Otherwise the view would
    // believe the list is still open and the next request to show it would change nothing.
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_FALSE(view.showShortcutList());
    EXPECT_EQ(shortcutList(window), nullptr);

    // From here on the list is opened through the view's state instead of the key, and it must
    // produce the same dialog.
    view.setShowShortcutList(true);
    shortcutList(window)->findChild<QAbstractButton *>(QStringLiteral("close"))->click();
    EXPECT_FALSE(view.showShortcutList());

    // "查看操作引导": the home guide at home, the project guide in the library.
    view.setShowShortcutList(true);
    // The button closes the list and then opens the guide for the current route, even though that
    // guide was already seen.
    shortcutList(window)->findChild<QAbstractButton *>(QStringLiteral("open-guide"))->click();
    EXPECT_FALSE(view.showShortcutList());
    EXPECT_EQ(view.guidePage(), FirstGuidePage::home);
    // Clears the page so that the project guide found below can only come from the second click.
    view.setGuidePage(std::nullopt);

    view.desk().navigate(DeskRoute::library());
    view.setShowShortcutList(true);
    shortcutList(window)->findChild<QAbstractButton *>(QStringLiteral("open-guide"))->click();
    EXPECT_EQ(view.guidePage(), FirstGuidePage::project);
    // Called up while both are retired, "开始使用" closes it and the flags stay.
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_EQ(view.guidePage(), std::nullopt);
    EXPECT_TRUE(view.sawHomeGuide());
    EXPECT_TRUE(view.sawProjectGuide());
}

} // namespace
