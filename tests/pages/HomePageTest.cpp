/*
 * Checks the list rules behind the home page and then the page itself, driven through the real
 * window. The plain tests feed hand-made project summaries to helpers that cut, count and label
 * them. The fixture tests write jobs to a temporary data root, have the desk re-read it, and then
 * compare what the page shows with the desk's list, or click and look at the route the desk ends
 * on. A scan held at a read gate supplies the busy state. Drop events are sent straight to the
 * import tile, and folder choices come from a scripted panel, so no real dialog or drag is needed.
 */
#include "AccessibilityCheck.h"
#include "PageFixture.h"
#include "QtPrinters.h"
#include "ScopedEnv.h"
#include "ScriptedFolderPanel.h"

#include "model/EnumText.h"
#include "pages/CategoryGroup.h"
#include "pages/ContinueCard.h"
#include "pages/EntryTile.h"
#include "pages/HomeHeader.h"
#include "pages/HomeImportTile.h"
#include "pages/HomeLists.h"
#include "pages/HomePage.h"
#include "pages/HomeQuickPresets.h"
#include "pages/ProjectRow.h"
#include "pages/ProjectRowModel.h"
#include "pages/ProjectRows.h"
#include "pages/PublishStudioCard.h"
#include "pages/QueueProgress.h"
#include "pages/RecentProjects.h"
#include "shell/Colors.h"
#include "shell/LinesLabel.h"
#include "shell/MainView.h"
#include "shell/WorkArea.h"
#include "workspace/Desk.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

namespace {

// What assistive technology reads as the control's name.
QString spokenName(QWidget *widget)
{
    // The interface pointer can be null; the empty string then makes a name comparison fail
    // instead of crashing the test.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

// The title stays unset, so projectName falls back on the last folder of the root: "/photos/p1/"
// reads as "p1". The id is new on each call, so two summaries with the same folder are still
// different projects.
ProjectSummary summary(const QString &folder, ShootingType type = ShootingType::wedding)
{
    ProjectSummary project;
    project.id = QUuid::createUuid();
    project.root = QUrl::fromLocalFile(QStringLiteral("/photos/%1/").arg(folder));
    project.type = type;
    return project;
}

// Index 0 stands for the most recent project, the one the recent list leaves to the continue card.
QList<ProjectSummary> summaries(int count)
{
    QList<ProjectSummary> projects;
    for (int i = 0; i < count; ++i)
        projects.append(summary(QStringLiteral("p%1").arg(i)));
    return projects;
}

// Compares by readable names because the ids are random and could not be written into an expected
// list.
QStringList folders(const QList<ProjectSummary> &projects)
{
    QStringList names;
    for (const ProjectSummary &project : projects)
        names.append(projectName(project));
    return names;
}

TEST(HomeLists, RecentHoldsTheSecondToTheFifth)
{
    // The bounds on both sides: one project leaves nothing for the recent list, five fill it with
    // p1 to p4, and a sixth project, p5, no longer gets in.
    const struct {
        int count;
        QStringList recent;
    } cases[] = {
        { 0, {} },
        { 1, {} },
        { 2, { "p1" } },
        { 5, { "p1", "p2", "p3", "p4" } },
        { 6, { "p1", "p2", "p3", "p4" } },
    };
    for (const auto &c : cases)
        EXPECT_EQ(folders(HomeLists::recent(summaries(c.count))), c.recent) << c.count;
}

TEST(HomeLists, CategoriesFollowTheTypesOrderWithTheirCounts)
{
    // The input order is general, landscape, wedding, general, and the expected order is wedding,
    // landscape, general. So neither first appearance nor the count decides the order, and a type
    // without projects gets no entry.
    const QList<ProjectSummary> projects
        = { summary("a", ShootingType::general), summary("b", ShootingType::landscape),
              summary("c", ShootingType::wedding), summary("d", ShootingType::general) };
    const QList<HomeLists::Category> expected
        = { { ShootingType::wedding, 1 }, { ShootingType::landscape, 1 }, { ShootingType::general, 2 } };
    EXPECT_EQ(HomeLists::categories(projects), expected);
    EXPECT_TRUE(HomeLists::categories({}).isEmpty());
}

TEST(HomeLists, NameAndChip)
{
    // The same summary is changed step by step, so each expectation rests on the assignments
    // before it: first the folder names the project, then the title takes over once it is set.
    ProjectSummary project = summary("2024-0612");
    project.scannedCount = 12;
    project.inputCount = 40;
    EXPECT_EQ(projectName(project), "2024-0612");
    EXPECT_EQ(
        HomeLists::progressChip(project), (HomeLists::ProgressChip { "进行中 · 12/40", Colors::gold() }));
    project.projectTitle = QStringLiteral("待分配 · 2024");
    project.finished = true;
    EXPECT_EQ(projectName(project), "待分配 · 2024");
    // Only `finished` decides, whatever the counts say.
    EXPECT_EQ(
        HomeLists::progressChip(project), (HomeLists::ProgressChip { "已筛选 · 12 张", Colors::mint() }));
    // Clearing `finished` brings the progress text back, and a project with nothing scanned still
    // shows its zero instead of dropping the chip.
    project.scannedCount = 0;
    project.inputCount = 7;
    project.finished = false;
    EXPECT_EQ(HomeLists::progressChip(project).text, "进行中 · 0/7");
}

TEST(HomeLists, AdaptiveColumns)
{
    // With cards at least 155 wide and gaps of 8, two columns need 155 + 8 + 155 = 318, so 317
    // still gives one. Six need 6 * 155 + 5 * 8 = 970 and seven need 1133, so 1012 gives six. A
    // width too small for a single card, even 0, still gives one column, which keeps a layout from
    // dividing by zero.
    const struct {
        int width;
        int columns;
    } cases[] = { { 0, 1 }, { 154, 1 }, { 155, 1 }, { 317, 1 }, { 318, 2 }, { 1012, 6 } };
    for (const auto &c : cases)
        EXPECT_EQ(adaptiveColumns(c.width, 155, 8), c.columns) << c.width;
}

TEST(QuickPresets, TableAndPrompts)
{
    // The prompt words the shooting type, not the card's title, and the two differ for some cards:
    // the card "肖像 / 旅拍" prompts with "肖像摄影", and "通用快筛" with "通用". Both lists also fix the order
    // of the cards.
    QStringList titles, prompts;
    for (const HomeQuickPresets::Preset &preset : HomeQuickPresets::presets()) {
        titles.append(preset.title);
        prompts.append(HomeQuickPresets::prompt(preset.type));
    }
    EXPECT_EQ(titles,
        QStringList({ "婚礼跟拍", "肖像 / 旅拍", "打鸟 / 宠物", "风光 / 建筑", "活动纪实", "通用快筛" }));
    EXPECT_EQ(prompts,
        QStringList({ "按「婚礼跟拍」导入", "按「肖像摄影」导入", "按「打鸟 / 宠物动物」导入",
            "按「风光 / 建筑」导入", "按「活动纪实」导入", "按「通用」导入" }));
}

// The window with its pages on a temporary data root; a scan of a draft whose first photo waits at the
// read's gate keeps the workspace busy.
class HomePageTest : public PageTest {
protected:
    HomePage &home()
    {
        // The page is looked up at each call, so a test that navigates away and back does not go
        // on with a pointer to an earlier page.
        auto *page = pageAs<HomePage>();
        EXPECT_TRUE(page);
        return *page;
    }
    // Replaces the library by finished projects of these types (in the order given, first = most recent)
    // and re-reads the list.
    void storeProjects(const QList<ShootingType> &types)
    {
        // The old data root goes first, so that no project of an earlier table row can join the
        // new list.
        QDir(root()).removeRecursively();
        QList<WeddingJob> jobs;
        for (int i = 0; i < types.size(); ++i) {
            WeddingJob job = scannedJob(QStringLiteral("shoot-%1").arg(i));
            job.shootingType = types.at(i);
            jobs.append(job);
        }
        store(jobs);
        // The jobs were written behind the desk's back; it publishes them only after this re-read.
        desk().refreshProjects();
    }
    // Starts a scan that stays busy until the test ends.
    void beBusy()
    {
        storeDrafts({ QStringLiteral("held") });
        // The gate has to be in place before the queue starts, or the read of the first photo
        // could slip through and the scan could end early. Waiting for the photo to arrive at the
        // gate then proves that the scan is under way, not merely requested.
        reads.gate(QStringLiteral("held_0001.JPG"));
        desk().refreshProjects();
        desk().startQueue();
        ASSERT_TRUE(waitUntil([&] { return reads.arrived(QStringLiteral("held_0001.JPG")); }));
        ASSERT_TRUE(desk().busy());
    }
    // Lets the held scan finish.
    void endBusy()
    {
        // Opening comes before waiting: the scan cannot end while its read is held, so the other
        // order would only run into the timeout.
        reads.open();
        ASSERT_TRUE(waitUntil([&] { return !desk().busy(); }));
    }
    // Uses the spoken names rather than text(), so cards that draw their own content are compared
    // by what they tell a screen reader.
    static QStringList texts(const QList<QAbstractButton *> &buttons)
    {
        QStringList list;
        for (QAbstractButton *button : buttons)
            list.append(spokenName(button));
        return list;
    }

private:
    // Being a member of the derived class, this is initialised after the PageTest part, so a
    // LUMARETH_WORKSPACE set by the base constructor is already visible to qgetenv here. Moving it
    // into a base that is built earlier would change which value is read.
    ScopedEnv m_config { "XDG_CONFIG_HOME", QByteArray() + qgetenv("LUMARETH_WORKSPACE") + "/config" };
};

TEST_F(HomePageTest, SectionsFollowTheNumberOfProjects)
{
    // The first project belongs to the continue card, so the rows number one less than the
    // projects, up to four: two projects give one row, six give four. The view-all text counts the
    // whole library, including the project on the continue card, hence "2 个" above a single row.
    const struct {
        QList<ShootingType> types;
        int recentRows;
        QString viewAll;
        QStringList categories;
    } cases[] = {
        { {}, 0, {}, {} },
        { { ShootingType::general }, 0, {}, { "通用 1 个项目" } },
        { { ShootingType::general, ShootingType::wedding }, 1, "查看全部 2 个",
            { "婚礼跟拍 1 个项目", "通用 1 个项目" } },
        { { ShootingType::general, ShootingType::wedding, ShootingType::landscape, ShootingType::wedding,
              ShootingType::general, ShootingType::general },
            4, "查看全部 6 个", { "婚礼跟拍 2 个项目", "风光 / 建筑 1 个项目", "通用 3 个项目" } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.types.size());
        storeProjects(c.types);
        HomePage &page = home();
        const bool any = !c.types.isEmpty();
        // isVisibleTo asks whether the section would show if the page did, so the answer does not
        // depend on the state of the window.
        EXPECT_EQ(page.continueCard()->isVisibleTo(&page), any);
        EXPECT_EQ(page.categories()->isVisibleTo(&page), any);
        EXPECT_EQ(page.recent()->isVisibleTo(&page), c.recentRows > 0);
        EXPECT_FALSE(page.strip()->isVisibleTo(&page));
        // The rows fit their width, the page its rows, the scroll area the page: a few turns.
        for (int i = 0; i < 5; ++i)
            settle();
        EXPECT_EQ(accessibilityFaults(&page), QStringList());
        // An empty library has no first project, so the checks below must not run for it.
        if (!any)
            continue;
        EXPECT_EQ(page.continueCard()->project().id, desk().projects().first().id);
        EXPECT_EQ(texts(page.categories()->cards()), c.categories);
        EXPECT_FALSE(page.categories()->expanded());
        if (c.recentRows == 0)
            continue;
        const ProjectRowModel &rows = page.recent()->rows()->rows();
        ASSERT_EQ(rows.rowCount(), c.recentRows);
        // Row 0 holds project 1, because project 0 is on the continue card; the ids prove that the
        // rows skip it and otherwise keep the desk's order.
        for (int row = 0; row < rows.rowCount(); ++row)
            EXPECT_EQ(rows.summary(row).id, desk().projects().at(row + 1).id);
        EXPECT_EQ(page.recent()->viewAll()->text(), c.viewAll);
        // As tall as its rows: nothing to scroll.
        EXPECT_FALSE(page.recent()->rows()->verticalScrollBar()->isVisible());
    }
}

TEST_F(HomePageTest, OpenControlsOfTheSecondaryListsGoWhereTheySay)
{
    storeProjects({ ShootingType::general, ShootingType::wedding, ShootingType::general });
    home().recent()->viewAll()->click();
    EXPECT_EQ(desk().route(), DeskRoute::library());
    // The click above left the home page, so the test has to return before it can reach the list
    // again.
    go(DeskRoute::home());
    const ProjectSummary second = desk().projects().at(1);
    // The signal is emitted by hand, so this covers the way from the list to the desk and not how
    // a row turns a click into the signal.
    emit home().recent()->rows()->openRequested(second.id);
    EXPECT_EQ(desk().route(), DeskRoute::projectPage(second.id));
}

TEST_F(HomePageTest, ACategoryCardOpensTheLibraryOfItsType)
{
    storeProjects({ ShootingType::general, ShootingType::wedding });
    CategoryGroup &categories = *home().categories();
    categories.disclosure()->click();
    EXPECT_TRUE(categories.expanded());
    // The cards stand in type order, wedding before general, so card 1 is the general one although
    // that project was stored first. The group starts collapsed and is opened before the click.
    QTest::mouseClick(categories.cards().at(1), Qt::LeftButton);
    EXPECT_EQ(desk().route(), DeskRoute::library(ShootingType::general));
}

TEST_F(HomePageTest, CategoriesStayOpenAcrossARepublish)
{
    storeProjects({ ShootingType::general });
    CategoryGroup *categories = home().categories();
    categories->setExpanded(true);
    storeProjects({ ShootingType::wedding, ShootingType::general });
    // The pointer must be the same: the refresh updates the group in place. A rebuilt group would
    // start collapsed, and the user's open section would close at each change of the library.
    EXPECT_EQ(home().categories(), categories);
    EXPECT_TRUE(categories->expanded());
    EXPECT_EQ(texts(categories->cards()), QStringList({ "婚礼跟拍 1 个项目", "通用 1 个项目" }));
}

TEST_F(HomePageTest, TheContinueCardNamesTheProjectByItsTitle)
{
    WeddingJob job = scannedJob(QStringLiteral("loose"), 2, false);
    job.projectTitle = QStringLiteral("待分配 · 2024 秋");
    store({ job });
    desk().refreshProjects();
    ContinueCard &card = *home().continueCard();
    EXPECT_EQ(card.removeButton()->accessibleName(), "移除项目 待分配 · 2024 秋");
    EXPECT_EQ(card.removeButton()->toolTip(), "移除此项目（不删除原片）");
    EXPECT_TRUE(card.findChild<QWidget *>()); // built
    // Collects the accessible names of all children, so the test does not depend on which widget
    // class draws the title or the chip. The chip still says in progress at 2/2, since the counts
    // alone do not finish a project.
    QStringList shown;
    for (auto *child : card.findChildren<QWidget *>())
        shown.append(child->accessibleName());
    EXPECT_TRUE(shown.contains("待分配 · 2024 秋"));
    EXPECT_TRUE(shown.contains("进行中 · 2/2"));

    QTest::mouseClick(card.removeButton(), Qt::LeftButton);
    // The remove button only marks the project as waiting for confirmation. Nothing is deleted
    // yet, which the next click shows by still opening the project's page.
    ASSERT_TRUE(view().projectPendingDelete());
    EXPECT_EQ(view().projectPendingDelete()->id, job.id);
    QTest::mouseClick(card.openButton(), Qt::LeftButton);
    EXPECT_EQ(desk().route(), DeskRoute::projectPage(job.id));
}

TEST_F(HomePageTest, HeaderButtons)
{
    HomeHeader &header = *home().header();
    // Finds visible buttons only, so a null result means "not offered", whether the button is
    // hidden or absent. The cast gives both return statements the same type, which the deduced
    // return type of a lambda requires.
    auto button = [&](const QString &name) {
        for (auto *b : header.findChildren<QAbstractButton *>())
            if (b->isVisibleTo(&header) && spokenName(b) == name)
                return b;
        return static_cast<QAbstractButton *>(nullptr);
    };
    // The update button exists from the start and is merely hidden, so it is looked up by object
    // name; the lambda above would skip it.
    EXPECT_FALSE(header.findChild<QAbstractButton *>("home-update")->isVisibleTo(&header));
    view().setAvailableUpdate(AppUpdateInfo { "2.2", "2.3", {}, {} });
    ASSERT_TRUE(button("新版本 v2.3"));
    // This list takes hidden buttons too, so the three names are the header's complete set as well
    // as its order.
    QStringList order;
    for (auto *b : header.findChildren<QAbstractButton *>())
        order.append(spokenName(b));
    EXPECT_EQ(order, QStringList({ "新版本 v2.3", "提意见", "打开项目库" }));
    button("新版本 v2.3")->click();
    EXPECT_TRUE(view().showingUpdateSheet());
    button("提意见")->click();
    EXPECT_TRUE(view().showingFeedback());
    // Withdrawing the update must take the button away again, although its sheet was opened in
    // between.
    view().setAvailableUpdate(std::nullopt);
    EXPECT_FALSE(button("新版本 v2.3"));
    button("打开项目库")->click();
    EXPECT_EQ(desk().route(), DeskRoute::library());
}

TEST_F(HomePageTest, BusyDisablesWhatStartsWorkOnly)
{
    storeProjects({ ShootingType::general, ShootingType::wedding });
    beBusy();
    HomePage &page = home();
    EXPECT_FALSE(page.importTile()->isEnabled());
    for (const auto &preset : HomeQuickPresets::presets())
        EXPECT_FALSE(page.presets()->card(preset.type)->isEnabled());
    EXPECT_FALSE(page.continueCard()->openButton()->isEnabled());
    EXPECT_FALSE(page.continueCard()->removeButton()->isEnabled());
    // The test owns the menu through the pointer and never pops it up; reading the actions is
    // enough.
    std::unique_ptr<QMenu> menu(page.continueCard()->makeMenu());
    QStringList items;
    for (QAction *action : menu->actions())
        items.append(action->isSeparator() ? QStringLiteral("-")
                                           : action->text() + (action->isEnabled() ? "" : " (disabled)"));
    // Opening and removing would touch the project under work, so only showing the folder stays
    // enabled. The separator counts as an entry, and the folder action has index 1, which the
    // trigger further down relies on.
    EXPECT_EQ(items,
        QStringList({ "打开项目 (disabled)", "在文件管理器中显示原片文件夹", "-", "移除项目… (disabled)" }));
    // What only navigates or shows something stays usable during a scan: the category cards, the
    // header, the studio card and the view-all button.
    for (QAbstractButton *card : page.categories()->cards())
        EXPECT_TRUE(card->isEnabled());
    for (QAbstractButton *button : page.header()->findChildren<QAbstractButton *>())
        EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(page.studioCard()->isEnabled());
    EXPECT_TRUE(page.recent()->viewAll()->isEnabled());
    EXPECT_TRUE(page.recent()->rows()->rows().busy());

    // The strip stands between the presets and the continue card.
    ASSERT_TRUE(page.strip()->isVisibleTo(&page));
    // The positions are mapped to the page first, since y() alone is relative to a widget's own
    // parent and could not be compared across sections.
    const int strip = page.strip()->mapTo(&page, QPoint()).y();
    EXPECT_GT(strip, page.presets()->mapTo(&page, QPoint()).y());
    EXPECT_LT(strip, page.continueCard()->mapTo(&page, QPoint()).y());

    // Showing the folder works while busy.
    menu->actions().at(1)->trigger();
    EXPECT_EQ(revealed, QList<QUrl>({ page.continueCard()->project().root }));

    // The controls must come back by themselves when the work ends, without a new visit to the
    // page.
    endBusy();
    EXPECT_TRUE(page.importTile()->isEnabled());
    EXPECT_TRUE(page.continueCard()->openButton()->isEnabled());
}

TEST_F(HomePageTest, TheStudioCardClicksAnywhere)
{
    PublishStudioCard &card = *home().studioCard();
    EXPECT_EQ(&card.desk(), &desk());
    EXPECT_FALSE(card.showing());
    // A fixed size makes the click point known: (470, 220) lies 10 pixels inside the bottom right
    // corner of a 480 by 230 card.
    card.resize(480, 230);
    QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(470, 220)); // a corner, over no text
    EXPECT_TRUE(card.showing());
}

TEST_F(HomePageTest, TheTileDescriptionIsNeverCut)
{
    // The two tiles have different classes, so the element type is spelled out; a bare braced list
    // of unlike pointers would not deduce one.
    for (EntryTile *tile : std::initializer_list<EntryTile *> { home().importTile(), home().studioCard() }) {
        for (int width : { 200, 320, 560 }) {
            // The tile gets the height it asks for at this width, and activating the layout places
            // the labels at once instead of at a later turn of the event loop. A label lower than
            // its own heightForWidth would then be cutting lines. The narrow width is the hard
            // case, as it wraps the text most.
            tile->resize(width, tile->heightForWidth(width));
            tile->layout()->activate();
            EXPECT_GE(tile->height(), EntryTile::minimumTileHeight);
            for (LinesLabel *label : tile->findChildren<LinesLabel *>())
                EXPECT_GE(label->height(), label->heightForWidth(label->width())) << width;
        }
    }
}

// Drops carry local folders as URLs; the data in the tests is what a file manager would put there.
class HomeDropTest : public HomePageTest {
protected:
    // The caller keeps the data: the drag and drop events store only a pointer to it, so it must
    // outlive the call that sends them.
    static std::unique_ptr<QMimeData> urls(const QList<QUrl> &list)
    {
        auto data = std::make_unique<QMimeData>();
        data->setUrls(list);
        return data;
    }
    // sendEvent delivers before it returns, so the result is the tile's own answer to the drag.
    bool enter(const QMimeData &data)
    {
        QDragEnterEvent event(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(home().importTile(), &event);
        return event.isAccepted();
    }
    bool drop(const QMimeData &data)
    {
        QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(home().importTile(), &event);
        return event.isAccepted();
    }
    void leave()
    {
        QDragLeaveEvent event;
        QCoreApplication::sendEvent(home().importTile(), &event);
    }
    QUrl folder(const QString &name) { return QUrl::fromLocalFile(sourceFolder(name, 2)); }
};

TEST_F(HomeDropTest, AFileDragHighlightsTheTileUntilItLeaves)
{
    const auto data = urls({ folder("a") });
    // The view's flag and the tile's highlight are checked together both times, so neither can
    // stay behind when the drag leaves.
    EXPECT_TRUE(enter(*data));
    EXPECT_TRUE(view().dropping());
    EXPECT_TRUE(home().importTile()->highlighted());
    leave();
    EXPECT_FALSE(view().dropping());
    EXPECT_FALSE(home().importTile()->highlighted());
}

TEST_F(HomeDropTest, DataWithoutLocalFilesIsRefused)
{
    // Two near misses: a path given as plain text carries no URL, and the second one carries a URL
    // that is not a local file.
    QMimeData text;
    text.setText(QStringLiteral("/photos/a"));
    const auto remote = urls({ QUrl(QStringLiteral("https://example.com/a.jpg")) });
    for (const QMimeData *data : { &text, remote.get() }) {
        EXPECT_FALSE(enter(*data));
        EXPECT_FALSE(view().dropping());
        // The drop is sent although the drag was refused, so the drop handler has to refuse by
        // itself and cannot lean on the earlier answer.
        EXPECT_FALSE(drop(*data));
    }
    EXPECT_FALSE(desk().busy());
    EXPECT_FALSE(desk().importPreview());
}

TEST_F(HomeDropTest, ADropWhileBusyImportsNothing)
{
    beBusy();
    const QList<ProjectSummary> before = desk().projects();
    // The text of the running work is kept, not just the fact that there is some. An import that
    // replaced the scan would leave the desk busy too, but with another text.
    const std::optional<QString> busy = desk().busy();
    const auto data = urls({ folder("a") });
    EXPECT_FALSE(enter(*data));
    EXPECT_FALSE(drop(*data));
    // Gives queued work a chance to run, so that an import started late would show in the checks
    // below.
    settle();
    EXPECT_FALSE(view().dropping());
    EXPECT_EQ(desk().busy(), busy);
    EXPECT_FALSE(desk().importPreview());
    EXPECT_EQ(desk().projects(), before);
}

TEST_F(HomeDropTest, ThreeFoldersMakeOnePreviewOfThree)
{
    const QList<QUrl> dropped = { folder("a"), folder("b"), folder("c") };
    const auto data = urls(dropped);
    EXPECT_TRUE(enter(*data));
    EXPECT_TRUE(drop(*data));
    EXPECT_FALSE(view().dropping());
    // Waits with the event loop alone: handling deferred deletions out of turn (as the fixture's wait
    // does) could drop the controller's queued return before it runs.
    QDeadlineTimer deadline(20000);
    // Each turn handles events for at most 20 ms, and the whole wait ends after 20 seconds. The
    // assertion after the loop tells an arrived preview from an expired deadline.
    while (!desk().importPreview() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(desk().importPreview());
    EXPECT_EQ(desk().importPreview()->urls, dropped);
    EXPECT_EQ(desk().importPreview()->items.size(), 3);
}

TEST_F(HomeDropTest, NothingElseOnThePageTakesDrops)
{
    storeProjects({ ShootingType::general });
    // findChildren covers the descendants but not the page itself, which is why the page has its
    // own check after the loop.
    for (QWidget *widget : home().findChildren<QWidget *>())
        EXPECT_EQ(widget->acceptDrops(), widget == home().importTile()) << widget->objectName().toStdString();
    EXPECT_FALSE(home().acceptDrops());
}

// The folder panel answers from a script; the imports are prepared for real.
class HomeImportTest : public HomePageTest {
protected:
    // The view takes ownership of the panel, and the returned reference stays good as long as the
    // view keeps it, since moving the pointer does not move the object. The test reads the
    // recorded requests through it.
    ScriptedFolderPanel &panel(QList<std::optional<FolderPanel::Choice>> answers)
    {
        auto scripted = std::make_unique<ScriptedFolderPanel>(std::move(answers));
        ScriptedFolderPanel &held = *scripted;
        view().setFolderPanel(std::move(scripted));
        return held;
    }
    bool previewArrives()
    {
        // Waits by the event loop alone, for the same reason as the three-folder drop test, and
        // returns a bool so that the test itself can stop on a failure.
        QDeadlineTimer deadline(20000);
        while (!desk().importPreview() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return desk().importPreview().has_value();
    }
};

TEST_F(HomeImportTest, ClickAndCtrlNRunThePanelOnceEachAndACancelDoesNothing)
{
    // Two empty answers stand for two cancelled panels, one for the click and one for the
    // shortcut.
    ScriptedFolderPanel &script = panel({ std::nullopt, std::nullopt });
    QTest::mouseClick(home().importTile(), Qt::LeftButton);
    ASSERT_EQ(script.requests.size(), 1);
    EXPECT_EQ(script.requests.first(), FolderPanels::importRequest());
    // Shortcuts reach only the active window, so it is made active before the key is sent.
    QApplication::setActiveWindow(view().window());
    QTest::keyClick(view().window(), Qt::Key_N, Qt::ControlModifier);
    // A shortcut clicks its button the way a press shows: a moment later.
    ASSERT_TRUE(QTest::qWaitFor([&] { return script.requests.size() == 2; }, 2000));
    EXPECT_FALSE(desk().busy());
    EXPECT_FALSE(desk().importPreview());
}

TEST_F(HomeImportTest, NeitherClickNorCtrlNWhileBusy)
{
    ScriptedFolderPanel &script = panel({});
    beBusy();
    QTest::mouseClick(home().importTile(), Qt::LeftButton);
    QApplication::setActiveWindow(view().window());
    QTest::keyClick(view().window(), Qt::Key_N, Qt::ControlModifier);
    QTest::mouseClick(home().presets()->card(ShootingType::wedding), Qt::LeftButton);
    // A shortcut's click comes a moment late, so an immediate check would pass before a wrongly
    // opened panel had its chance to appear.
    QTest::qWait(300);
    EXPECT_TRUE(script.requests.isEmpty());
}

TEST_F(HomeImportTest, TheLandscapePresetForcesItsSceneOnEveryFolder)
{
    // The folder names speak of a wedding and a portrait, so neither hints at a landscape: the
    // type found below can only come from the preset.
    const QList<QUrl> folders
        = { QUrl::fromLocalFile(sourceFolder("wedding-a")), QUrl::fromLocalFile(sourceFolder("portrait-b")) };
    ScriptedFolderPanel &script = panel({ FolderPanel::Choice { folders, false } });
    QTest::mouseClick(home().presets()->card(ShootingType::landscape), Qt::LeftButton);
    ASSERT_EQ(script.requests.size(), 1);
    // The preset changes the button text of the panel to its prompt, but keeps the checkbox of the
    // ordinary import.
    EXPECT_EQ(script.requests.first().acceptLabel, "按「风光 / 建筑」导入");
    EXPECT_EQ(script.requests.first().checkbox, FolderPanels::importRequest().checkbox);
    ASSERT_TRUE(previewArrives());
    const ImportPreview &preview = *desk().importPreview();
    EXPECT_EQ(preview.urls, folders);
    ASSERT_EQ(preview.items.size(), 2);
    // The forced type also has to be explained: the suggestion's reason names the preset rather
    // than a recognition result.
    for (const ProjectSummary &item : preview.items) {
        EXPECT_EQ(item.type, ShootingType::landscape);
        ASSERT_TRUE(item.typeSuggestion);
        EXPECT_EQ(item.typeSuggestion->reason, "按所选场景快速预设导入");
    }
}

TEST_F(HomeImportTest, TheBoxSplitsTheParentFolder)
{
    const QString parent = sourceFolder("season");
    sourceFolder("season/day-1");
    sourceFolder("season/day-2");
    // The second field of the choice is the state of the panel's box; set, it must arrive in the
    // preview as splitParent.
    panel({ FolderPanel::Choice { { QUrl::fromLocalFile(parent) }, true } });
    QTest::mouseClick(home().presets()->card(ShootingType::general), Qt::LeftButton);
    ASSERT_TRUE(previewArrives());
    EXPECT_TRUE(desk().importPreview()->splitParent);
}

// The pages link nothing of the studio: without the factory the program hands in, a click on the card
// opens nothing.
TEST_F(HomePageTest, WithoutAStudioTheCardOpensNothing)
{
    PublishStudioCard &card = *home().studioCard();
    QTest::mouseClick(&card, Qt::LeftButton);
    EXPECT_TRUE(card.showing());
    settle();
    // Looks at visibility, not existence, so a dialog that was created but never shown does not
    // fail the test. The card reports the request as showing all the same.
    for (const QDialog *dialog : view().window()->findChildren<QDialog *>())
        EXPECT_FALSE(dialog->isVisible()) << dialog->objectName().toStdString();
}
} // namespace
