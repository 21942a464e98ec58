/*
 * Tests the bar at the top of the window on two levels. Plain functions come first: MastheadState
 * and Menu::placedWithin are run over tables of inputs with no window at all. MastheadTest then
 * opens a whole Workbench over stored jobs, finds the buttons by object name, moves the Desk or
 * presses keys, and reads what the bar shows. Key shortcuts and some button states take effect
 * only after the event loop has run, so those checks wait, while others read the result at once.
 */
#include "ScriptedFolderPanel.h"
#include "ShellFixture.h"

#include "shell/ActionButton.h"
#include "shell/FolderOpenDelegate.h"
#include "shell/MainView.h"
#include "shell/Masthead.h"
#include "shell/MastheadState.h"
#include "shell/Menu.h"
#include "shell/Workbench.h"
#include "workspace/Desk.h"

#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// Shown and enabled are separate answers. In the busy project row exportEnabled stays true with 3
// photos although projectActionsShown is false, so the bar hides that button and does not grey it
// out.
TEST(MastheadStateTest, ItemsByState)
{
    using Items = MastheadState::Items;
    const DeskRoute home = DeskRoute::home(), library = DeskRoute::library(),
                    project = DeskRoute::projectPage(QUuid::createUuid());
    struct Row {
        const char *name;
        // Filled by position: the route, busy, whether there is a step back, whether there is a
        // step forward, whether the project is scanned, and the number of readable photos listed.
        MastheadState::Input input;
        Items items;
    } rows[] = {
        { "home", { home, false, false, false, false, 0 },
            Items { .backEnabled = false,
                .forwardEnabled = false,
                .homeEnabled = false,
                .projectsShown = false,
                .importShown = false,
                .importEnabled = true,
                .projectActionsShown = false,
                .exportEnabled = false } },
        { "library with history", { library, false, true, true, false, 0 },
            Items { .backEnabled = true,
                .forwardEnabled = true,
                .homeEnabled = true,
                .projectsShown = false,
                .importShown = true,
                .importEnabled = true,
                .projectActionsShown = false,
                .exportEnabled = false } },
        { "an unscanned project", { project, false, true, false, false, 0 },
            Items { .backEnabled = true,
                .forwardEnabled = false,
                .homeEnabled = true,
                .projectsShown = true,
                .importShown = true,
                .importEnabled = true,
                .projectActionsShown = false,
                .exportEnabled = false } },
        { "a scanned project", { project, false, true, false, true, 3 },
            Items { .backEnabled = true,
                .forwardEnabled = false,
                .homeEnabled = true,
                .projectsShown = true,
                .importShown = true,
                .importEnabled = true,
                .projectActionsShown = true,
                .exportEnabled = true } },
        { "a scanned project with nothing readable listed", { project, false, false, false, true, 0 },
            Items { .backEnabled = false,
                .forwardEnabled = false,
                .homeEnabled = true,
                .projectsShown = true,
                .importShown = true,
                .importEnabled = true,
                .projectActionsShown = true,
                .exportEnabled = false } },
        { "a scanned project while busy", { project, true, true, true, true, 3 },
            Items { .backEnabled = false,
                .forwardEnabled = false,
                .homeEnabled = true,
                .projectsShown = true,
                .importShown = true,
                .importEnabled = false,
                .projectActionsShown = false,
                .exportEnabled = true } },
        { "the library while busy", { library, true, true, false, false, 0 },
            Items { .backEnabled = false,
                .forwardEnabled = false,
                .homeEnabled = true,
                .projectsShown = false,
                .importShown = true,
                .importEnabled = false,
                .projectActionsShown = false,
                .exportEnabled = false } },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Compares the whole set of flags, so a single wrong one fails the row, and the trace
        // names that row.
        EXPECT_EQ(MastheadState::items(row.input), row.items);
    }
}

TEST(MastheadStateTest, Titles)
{
    using Title = MastheadState::Title;
    WeddingJob job;
    // The path ends in a slash, yet the title has to be the last folder's name and not an empty
    // string.
    job.root = QUrl::fromLocalFile(QStringLiteral("/photos/2024 秋/"));
    const DeskRoute project = DeskRoute::projectPage(job.id);
    // A job is passed along here, but the home route ignores it.
    EXPECT_EQ(
        MastheadState::title(DeskRoute::home(), job), Title({ QStringLiteral("Sorvani"), std::nullopt }));
    // The library keeps its one title even when the route carries a shooting type.
    EXPECT_EQ(MastheadState::title(DeskRoute::library(ShootingType::child), std::nullopt),
        Title({ QStringLiteral("项目"), std::nullopt }));
    // A project route without its job falls back to the application's name and has no subtitle.
    EXPECT_EQ(
        MastheadState::title(project, std::nullopt), Title({ QStringLiteral("Sorvani"), std::nullopt }));
    EXPECT_EQ(
        MastheadState::title(project, job), Title({ QStringLiteral("2024 秋"), QStringLiteral("婚礼跟拍") }));
    // A title of its own wins over the folder name, and the subtitle follows the shooting type.
    job.projectTitle = QStringLiteral("林家满月");
    job.shootingType = ShootingType::family;
    EXPECT_EQ(MastheadState::title(project, job),
        Title({ QStringLiteral("林家满月"), QStringLiteral("家庭亲子") }));
}

// The fewest buttons, in their order, give their labels up until the title has its room.
TEST(MastheadStateTest, ButtonsGiveWayForTheTitle)
{
    // Savings are added from the front until room plus savings reaches the title's width. With
    // room 160 and title 230, 70 is missing: the first saving of 50 leaves 20 to find, the next of
    // 60 covers it, so the count is 2. Equal widths need nothing, and when all savings together
    // fall short the count stops at the number of buttons.
    const struct {
        const char *name;
        int room, title;
        QList<int> savings;
        int count;
    } rows[] = {
        { "room enough", 300, 200, { 50, 60, 70 }, 0 },
        { "exactly enough", 200, 200, { 50 }, 0 },
        { "one gives way", 160, 200, { 50, 60, 70 }, 1 },
        { "two give way", 160, 230, { 50, 60, 70 }, 2 },
        { "all give way and the title still falls short", 10, 900, { 50, 60, 70 }, 3 },
        { "nothing to give", 10, 900, {}, 0 },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(MastheadState::symbolOnlyCount(row.room, row.title, row.savings), row.count);
    }
}

// A menu never hangs off the window: against the opener's right edge, else the window's.
TEST(MenuTest, MenusStayInsideTheWindow)
{
    const QRect window(100, 100, 1000, 700);
    const QSize menu(200, 150);
    // From x 300 the menu ends at 500, well before the window's right edge at 1100, so it stays
    // where it was asked to be.
    EXPECT_EQ(Menu::placedWithin({ 300, 140 }, menu, QRect(300, 110, 30, 30), window), QPoint(300, 140));
    // From 1070 the menu would end at 1270, past 1100. The opener's right edge is 1070 + 20 =
    // 1090, and 1090 - 200 gives 890.
    EXPECT_EQ(Menu::placedWithin({ 1070, 140 }, menu, QRect(1070, 110, 20, 20), window), QPoint(890, 140));
    // An empty opener has no edge to line up with, so the window's is used: 1100 - 200 = 900.
    EXPECT_EQ(Menu::placedWithin({ 1050, 400 }, menu, QRect(), window), QPoint(900, 400));
    // A menu of 1200 cannot fit in a window of 1000, so it starts at the window's left edge, 100.
    EXPECT_EQ(Menu::placedWithin({ 150, 140 }, QSize(1200, 100), QRect(150, 110, 20, 20), window),
        QPoint(100, 140));
}

class MastheadTest : public ShellTest {
protected:
    // Order matters: the jobs are stored before the window is built, and the panel and guide flags
    // are in place before it is shown. The ASSERTs end the setup if the window does not appear or
    // become active, and the test body is then skipped.
    void SetUp() override
    {
        scanned = scannedJob(QStringLiteral("scanned"), 3);
        // Three photos here and two in the unscanned job, whose last argument marks it as not
        // scanned.
        unscanned = scannedJob(QStringLiteral("unscanned"), 2, false);
        store({ scanned, unscanned });
        window.emplace(folders, probe.services());
        auto scripted = std::make_unique<ScriptedFolderPanel>();
        // The raw pointer is taken before the move, since the unique_ptr is empty afterwards.
        panel = scripted.get();
        window->mainView().setFolderPanel(std::move(scripted));
        window->mainView().setSawHomeGuide(true);
        window->mainView().setSawProjectGuide(true);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&*window));
        // Key presses sent to the window trigger button shortcuts only while it is the active
        // window.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&*window));
    }

    // shown and enabled use the result directly, so the name must belong to an existing widget. A
    // hidden button still counts, as findChild does not look at visibility.
    QWidget *item(const QString &name) { return window->findChild<QWidget *>(name); }
    bool shown(const QString &name) { return item(name)->isVisible(); }
    bool enabled(const QString &name) { return item(name)->isEnabled(); }
    Desk &desk() { return window->mainView().desk(); }
    QString title() { return window->findChild<QLabel *>(QStringLiteral("title"))->text(); }

    FolderOpenDelegate folders;
    WeddingJob scanned;
    WeddingJob unscanned;
    // An optional, because the window can be built only after SetUp has stored the jobs. It is
    // declared after folders, so it is destroyed first, while the delegate it was given still
    // exists.
    std::optional<Workbench> window;
    // Handed over to the main view in SetUp and kept here only to read the recorded requests; it
    // must not be deleted.
    ScriptedFolderPanel *panel = nullptr;
};

TEST_F(MastheadTest, FollowsTheRoute)
{
    EXPECT_EQ(title(), QStringLiteral("Sorvani"));
    EXPECT_FALSE(shown(QStringLiteral("subtitle")));
    EXPECT_FALSE(enabled(QStringLiteral("home")));
    EXPECT_FALSE(enabled(QStringLiteral("back")));
    EXPECT_FALSE(shown(QStringLiteral("projects")));
    EXPECT_FALSE(shown(QStringLiteral("import")));
    EXPECT_FALSE(shown(QStringLiteral("export-current-scope")));
    EXPECT_TRUE(shown(QStringLiteral("help")));
    // Ctrl+N belongs to the hidden import button: nothing opens here.
    QTest::keyClick(&*window, Qt::Key_N, Qt::ControlModifier);
    QTest::qWait(300); // a button's shortcut clicks after a short animation
    // Without the wait above, this would pass even if a click were still on its way.
    EXPECT_TRUE(panel->requests.isEmpty());

    desk().navigate(DeskRoute::library());
    EXPECT_EQ(title(), QStringLiteral("项目"));
    EXPECT_TRUE(shown(QStringLiteral("import")));
    EXPECT_FALSE(shown(QStringLiteral("projects")));
    QTRY_VERIFY(enabled(QStringLiteral("back")));
    EXPECT_FALSE(enabled(QStringLiteral("forward")));
    // The same keys as on the home page, but the import button is now visible and its shortcut
    // works.
    QTest::keyClick(&*window, Qt::Key_N, Qt::ControlModifier);
    QTRY_COMPARE(panel->requests.size(), 1);
    EXPECT_EQ(panel->requests[0], FolderPanels::importRequest());

    desk().navigate(DeskRoute::projectPage(unscanned.id));
    EXPECT_EQ(title(), QStringLiteral("unscanned"));
    EXPECT_EQ(window->findChild<QLabel *>(QStringLiteral("subtitle"))->text(), QStringLiteral("婚礼跟拍"));
    EXPECT_TRUE(shown(QStringLiteral("projects")));
    EXPECT_TRUE(shown(QStringLiteral("import")));
    EXPECT_FALSE(shown(QStringLiteral("rescreen")));
    EXPECT_FALSE(shown(QStringLiteral("sync-xmp")));
    EXPECT_FALSE(shown(QStringLiteral("export-current-scope")));

    desk().navigate(DeskRoute::projectPage(scanned.id));
    for (const char *name : { "projects", "import", "rescreen", "sync-xmp", "export-current-scope" })
        EXPECT_TRUE(shown(QString::fromLatin1(name))) << name;

    // Back through the history.
    QTest::keyClick(&*window, Qt::Key_BracketLeft, Qt::ControlModifier);
    // The desk went home, library, unscanned, scanned, so one step back lands on the unscanned
    // project.
    QTRY_COMPARE(desk().route(), DeskRoute::projectPage(unscanned.id));
    // The forward shortcut does nothing while its button is disabled, so the test waits for it
    // before pressing the keys.
    QTRY_VERIFY(enabled(QStringLiteral("forward")));
    QTest::keyClick(&*window, Qt::Key_BracketRight, Qt::ControlModifier);
    QTRY_COMPARE(desk().route(), DeskRoute::projectPage(scanned.id));

    // The projects button opens the whole library; home goes home.
    static_cast<ActionButton *>(item(QStringLiteral("projects")))->click();
    // click() does its work within the call, unlike a shortcut, so the route can be read at once.
    EXPECT_EQ(desk().route(), DeskRoute::library());
    static_cast<ActionButton *>(item(QStringLiteral("home")))->click();
    EXPECT_EQ(desk().route(), DeskRoute::home());
}

TEST_F(MastheadTest, TheProjectActionsGoWhileBusy)
{
    desk().navigate(DeskRoute::projectPage(scanned.id));
    const QString folder = scratch(QStringLiteral("more"));
    QDir().mkpath(folder);
    // Installing a real, empty folder is what makes the desk busy. The checks up to the wait run
    // without a turn of the event loop, so the work cannot finish in between.
    desk().install({ QUrl::fromLocalFile(folder) }, false, false);
    ASSERT_TRUE(desk().busy());
    for (const char *name : { "rescreen", "sync-xmp", "export-current-scope" })
        EXPECT_FALSE(shown(QString::fromLatin1(name))) << name;
    EXPECT_FALSE(enabled(QStringLiteral("back")));
    EXPECT_FALSE(enabled(QStringLiteral("import")));
    EXPECT_TRUE(enabled(QStringLiteral("home")));
    EXPECT_TRUE(shown(QStringLiteral("projects")));
    // The wait runs the event loop so the work can end. The export button must then come back by
    // itself, with no navigation.
    QTRY_VERIFY_WITH_TIMEOUT(!desk().busy(), 10000);
    EXPECT_TRUE(shown(QStringLiteral("export-current-scope")));
}

TEST_F(MastheadTest, TheExportAndSyncActions)
{
    MainView &view = window->mainView();
    desk().navigate(DeskRoute::projectPage(scanned.id));
    desk().setFilter(GalleryStatus::all);
    auto *exportButton = static_cast<ActionButton *>(item(QStringLiteral("export-current-scope")));
    // The gallery's changes show on the next turn of the event loop.
    QTRY_VERIFY(exportButton->isEnabled());
    EXPECT_EQ(exportButton->text(), view.exportLabel());

    // Two photos selected, one of them hidden by no filter: the selection form and request.
    const QString first = scanned.photos[0].path;
    view.setMarked({ first, QStringLiteral("not/in/the/gallery.jpg") });
    // Only one of the two marked paths is in the gallery, so the label counts 1, and the request
    // below carries that path alone.
    QTRY_COMPARE(exportButton->text(), QStringLiteral("导出所选（1 张）"));
    QTest::keyClick(&*window, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    // The request is set by the button's delayed click, so it has to be waited for.
    QTRY_VERIFY(view.exportRequest().has_value());
    EXPECT_EQ(view.exportRequest()->selection, QSet<QString>({ first }));
    view.setExportRequest(std::nullopt);

    static_cast<ActionButton *>(item(QStringLiteral("sync-xmp")))->click();
    EXPECT_TRUE(view.showingSyncXMP());
    EXPECT_EQ(item(QStringLiteral("sync-xmp"))->toolTip(),
        QStringLiteral("不复制原片，1 秒在原目录无损写入标准 Adobe XMP（原片零修改）"));
}

TEST_F(MastheadTest, TheHelpMenu)
{
    MainView &view = window->mainView();
    auto *help = static_cast<QToolButton *>(item(QStringLiteral("help")));
    EXPECT_EQ(help->accessibleName(), QStringLiteral("帮助"));
    QMenu *menu = help->menu();
    // Collects the visible entries only, read afresh on each call, so the same lambda serves
    // before and after the update arrives.
    auto visibleTexts = [menu] {
        QStringList texts;
        for (QAction *action : menu->actions()) {
            if (action->isVisible())
                texts.append(action->text());
        }
        return texts;
    };
    EXPECT_EQ(visibleTexts(),
        QStringList({ QStringLiteral("首页使用说明"), QStringLiteral("项目工作区说明"),
            QStringLiteral("快捷键速查"), QStringLiteral("提意见…") }));
    // The entry for an update shows only once one is known, and its label takes the second version
    // given, 2.3.1.
    view.setAvailableUpdate(AppUpdateInfo { QStringLiteral("2.2.0"), QStringLiteral("2.3.1"), {}, {} });
    EXPECT_EQ(visibleTexts().last(), QStringLiteral("发现新版本 v2.3.1…"));

    // These indexes count in the full action list: 0 home guide, 1 project guide, 3 feedback, 4
    // update. The project guide goes first so that the second trigger has to replace a page that
    // is already set.
    menu->actions()[1]->trigger();
    EXPECT_EQ(view.guidePage(), FirstGuidePage::project);
    menu->actions()[0]->trigger();
    EXPECT_EQ(view.guidePage(), FirstGuidePage::home);
    view.setGuidePage(std::nullopt);
    menu->actions()[3]->trigger();
    EXPECT_TRUE(view.showingFeedback());
    // The form itself opens over the window.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        // Looked up by title among the window's dialogs and polled, because the flag is set before
        // the form is sure to be on screen.
        for (QDialog *sheet : window->findChildren<QDialog *>()) {
            if (sheet->isVisible() && sheet->windowTitle() == QStringLiteral("提意见"))
                return true;
        }
        return false;
    }));
    menu->actions()[4]->trigger();
    EXPECT_TRUE(view.showingUpdateSheet());
}

// At the window's smallest size the project's name stays whole: the least used buttons show their
// symbols alone, their labels as tooltips and accessible names; a wide window shows every label.
TEST_F(MastheadTest, TheProjectNameSurvivesTheSmallestWindow)
{
    // Long enough to compete with the buttons for room, and the & must reach the label unchanged.
    WeddingJob named = scannedJob(QStringLiteral("2024-09-21 张伟 & 李娜 婚礼"), 3);
    store({ named });
    desk().navigate(DeskRoute::projectPage(named.id));
    desk().setFilter(GalleryStatus::all);
    QSet<QString> marked;
    for (const Photo &photo : desk().job()->photos)
        marked.insert(photo.path);
    // Marking all the photos puts the export button into its selection form, with the count in its
    // label.
    window->mainView().setMarked(marked);
    auto *masthead = window->findChild<Masthead *>();
    ASSERT_TRUE(masthead);
    auto *line = window->findChild<QLabel *>(QStringLiteral("title"));

    // A resize is laid out through later events, so the lambda waits 50 ms and then delivers what
    // is still posted before anything is measured.
    const auto settle = [this](QSize size) {
        window->resize(size);
        QTest::qWait(50);
        QCoreApplication::sendPostedEvents();
    };
    settle(QSize(MainView::minimumWidth, MainView::minimumHeight));
    EXPECT_EQ(line->text(), QStringLiteral("2024-09-21 张伟 & 李娜 婚礼"));
    // The text alone would match even if it were cut off on screen, so the label must also be at
    // least as wide as the full text.
    EXPECT_GE(line->width(), line->fontMetrics().horizontalAdvance(line->text()));
    QStringList alone;
    // The buttons come in the order in which they give way, and the list keeps that order, so its
    // first entry is the first to lose its label.
    for (ActionButton *button : masthead->givingWay()) {
        if (button->symbolOnly()) {
            alone.append(button->objectName());
            EXPECT_TRUE(button->shownToolTip().startsWith(button->text()));
            // An empty accessible name passes, since a button without one is announced by its
            // text; one that is set must equal the label.
            EXPECT_EQ(button->accessibleName().isEmpty() ? button->text() : button->accessibleName(),
                button->text());
        }
    }
    EXPECT_FALSE(alone.isEmpty());
    // The least used go first.
    EXPECT_EQ(alone.first(), QStringLiteral("sync-xmp"));
    // The export button keeps its label even at the smallest size.
    EXPECT_FALSE(alone.contains(QStringLiteral("export-current-scope")));

    settle(QSize(1900, 900));
    for (ActionButton *button : masthead->givingWay())
        EXPECT_FALSE(button->symbolOnly()) << button->objectName().toStdString();
}

// The help menu opens inside the window, against its button's right edge.
TEST_F(MastheadTest, TheHelpMenuOpensInsideTheWindow)
{
    window->resize(MainView::minimumWidth, MainView::minimumHeight);
    QTest::qWait(50);
    auto *help = static_cast<QToolButton *>(item(QStringLiteral("help")));
    QMenu *menu = help->menu();
    // showMenu() returns only when the menu has closed, so the closing has to be queued before the
    // call. The timer fires inside the menu's own event loop.
    QTimer::singleShot(0, menu, [menu] {
        QTest::qWait(50);
        menu->close();
    });
    QRect seen;
    // The geometry is taken just before the menu hides, which is when its final place is known.
    QObject::connect(menu, &QMenu::aboutToHide, menu, [&] { seen = menu->geometry(); });
    help->showMenu();
    // A popup's geometry is in screen coordinates, so the window's corner is mapped to the screen
    // before the edges are compared.
    const QRect windowRect(window->mapToGlobal(QPoint()), window->size());
    // An empty rectangle means the menu never opened and hid, and the edge checks would then prove
    // nothing.
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_LE(seen.right(), windowRect.right());
    EXPECT_GE(seen.left(), windowRect.left());
}

} // namespace
