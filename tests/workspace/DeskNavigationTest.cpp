/*
 * Drives a Desk through its pages and checks the route, the back and forward lists, and what is
 * written to the project library on the way. Leaving a draft's setup page is the step with the
 * most rules: the draft rules are judged first, and invalid ones stop the move; then changed
 * settings are stored. A save that is still pending has to go out before the draft, or the older
 * job would overwrite the newer one.
 */
#include "DeskFixture.h"

#include "library/ProjectLibrary.h"
#include "workspace/Desk.h"

#include <QSignalSpy>

namespace {

// Starts each test with one finished project and one unscanned draft in the library and the desk
// on its home page.
class DeskNavigationTest : public DeskTest {
protected:
    void SetUp() override
    {
        // The projects are stored before the desk is created, so they already exist when it
        // starts.
        store({ finished, draft });
        desk.emplace(probe.services());
    }

    WeddingJob finished = scannedJob("a");
    WeddingJob draft = scannedJob("b", 0, false);
    // Optional so that construction can wait until SetUp() has filled the library.
    std::optional<Desk> desk;
};

// The steps build on each other and share one desk, so their order matters. In both lists the last
// entry is the next one to be visited: after going back twice, forward holds project and then
// library, and moving forward opens library. Moving past either end changes nothing, and a new
// navigation empties the forward list.
TEST_F(DeskNavigationTest, HistoryWorksLikeABrowsers)
{
    const DeskRoute home = DeskRoute::home();
    const DeskRoute library = DeskRoute::library();
    const DeskRoute project = DeskRoute::projectPage(finished.id);
    struct Step {
        std::function<void(Desk &)> act;
        DeskRoute route;
        QList<DeskRoute> back;
        QList<DeskRoute> forward;
    };
    const QList<Step> steps = {
        { [&](Desk &d) { d.navigate(library); }, library, { home }, {} },
        { [&](Desk &d) { d.navigate(project); }, project, { home, library }, {} },
        { [&](Desk &d) { d.moveBack(); }, library, { home }, { project } },
        { [&](Desk &d) { d.moveBack(); }, home, {}, { project, library } },
        { [&](Desk &d) { d.moveBack(); }, home, {}, { project, library } },
        { [&](Desk &d) { d.moveForward(); }, library, { home }, { project } },
        { [&](Desk &d) { d.navigate(DeskRoute::library(ShootingType::portrait)); },
            DeskRoute::library(ShootingType::portrait), { home, library }, {} },
        { [&](Desk &d) { d.moveForward(); }, DeskRoute::library(ShootingType::portrait), { home, library },
            {} },
    };
    for (int i = 0; i < steps.size(); ++i) {
        steps[i].act(*desk);
        EXPECT_EQ(desk->route(), steps[i].route) << "step " << i;
        EXPECT_EQ(desk->backRoutes, steps[i].back) << "step " << i;
        EXPECT_EQ(desk->forwardRoutes, steps[i].forward) << "step " << i;
    }
    EXPECT_FALSE(desk->error());
}

// Navigating elsewhere would flush the scheduled save, so finding it still pending shows that the
// call returned before doing any work.
TEST_F(DeskNavigationTest, CurrentRouteDoesNothingNotEvenAFlush)
{
    desk->navigate(DeskRoute::projectPage(finished.id));
    desk->scheduleSave(edited(finished, 1));
    QSignalSpy route(&*desk, &Desk::routeChanged);
    desk->navigate(DeskRoute::projectPage(finished.id));
    EXPECT_EQ(route.count(), 0);
    EXPECT_TRUE(desk->pendingSave);
    EXPECT_TRUE(desk->saveWorkItem);
    EXPECT_EQ(desk->backRoutes, QList<DeskRoute>({ DeskRoute::home() }));
}

// A project that cannot be found leaves the route, the history and the open page as they were and
// only sets the error.
TEST_F(DeskNavigationTest, OpeningAProjectReadsItAfreshAndMarksItActive)
{
    desk->navigate(DeskRoute::projectPage(draft.id));
    ASSERT_TRUE(desk->job());
    EXPECT_EQ(desk->job()->id, draft.id);
    EXPECT_FALSE(desk->scanFinished());

    const QUuid missing = QUuid::createUuid();
    desk->navigate(DeskRoute::projectPage(missing));
    EXPECT_EQ(desk->error(), QStringLiteral("找不到这个项目。"));
    EXPECT_EQ(desk->route(), DeskRoute::projectPage(draft.id));
    EXPECT_EQ(desk->backRoutes, QList<DeskRoute>({ DeskRoute::home() }));
}

TEST_F(DeskNavigationTest, InvalidDraftRulesKeepTheWindowOnTheProject)
{
    desk->navigate(DeskRoute::projectPage(draft.id));
    Rules rules = desk->rules();
    rules.quantity = QuantityMode::target;
    // A target of zero photos is invalid, and with no note to supply a number it blocks leaving.
    rules.count = 0;
    desk->setRules(rules);
    desk->navigate(DeskRoute::home());
    EXPECT_EQ(desk->error(), QStringLiteral("请先填写有效的筛选张数。"));
    EXPECT_EQ(desk->route(), DeskRoute::projectPage(draft.id));
    EXPECT_EQ(desk->rules(), rules);
    // The blocked move must not have stored the invalid rules either.
    EXPECT_EQ(ProjectLibrary::load(draft.id), draft);

    // A note line can make the quantity valid: the note is read before the rules are judged.
    rules.note = QStringLiteral("目标 300 张");
    desk->setRules(rules);
    // Going back has to pass the same check as navigate().
    desk->moveBack();
    EXPECT_EQ(desk->route(), DeskRoute::home());
    // The count is still 0 in the stored rules: the 300 from the note is used for the check but
    // not written into them.
    EXPECT_EQ(ProjectLibrary::load(draft.id).rules, rules);
}

// Each row prepares a stored draft, edits it on the setup page and leaves. The last field says
// whether the stored project may differ afterwards, which is also when projectsChanged has to be
// sent.
TEST_F(DeskNavigationTest, LeavingADraftWritesWhatChanged)
{
    struct Case {
        const char *name;
        std::function<void(WeddingJob &)> before; // the stored draft
        std::function<void(Desk &)> edit; // on the setup page
        std::function<void(const WeddingJob &stored, const WeddingJob &before)> check;
        bool written;
    };
    const QList<Case> cases = {
        { "type only", [](WeddingJob &) {}, [](Desk &d) { d.setSelectedType(ShootingType::portrait); },
            [](const WeddingJob &stored, const WeddingJob &before) {
                EXPECT_EQ(stored.shootingType, ShootingType::portrait);
                EXPECT_EQ(stored.rules, before.rules);
            },
            true },
        { "subfolders of an unscanned folder project", [](WeddingJob &job) { job.recursive = true; },
            [](Desk &d) { d.setRecursive(false); },
            [](const WeddingJob &stored, const WeddingJob &) {
                EXPECT_FALSE(stored.recursive);
                // The input appended in the loop below was found with subfolders included, so
                // changing that setting discards it.
                EXPECT_TRUE(stored.inputs.isEmpty());
            },
            true },
        { "subfolders after photos were scanned",
            [](WeddingJob &job) {
                // Replaces the whole job, including the input added by the loop, with one that
                // already has photos.
                job = scannedJob("c", 2, false);
                job.recursive = true;
            },
            [](Desk &d) {
                d.setRecursive(false);
                Rules rules = d.rules();
                rules.burstLimit = 3;
                d.setRules(rules);
            },
            [](const WeddingJob &stored, const WeddingJob &before) {
                // Once photos are scanned the subfolder setting is frozen, but the burst limit
                // changed along with it is still stored.
                EXPECT_TRUE(stored.recursive);
                EXPECT_EQ(stored.inputs, before.inputs);
                EXPECT_EQ(stored.rules.burstLimit, 3);
            },
            true },
        { "subfolders of chosen files",
            [](WeddingJob &job) {
                job.recursive = true;
                // For files chosen one by one the subfolder setting has no effect, so changing it
                // writes nothing.
                job.folderImport = false;
            },
            [](Desk &d) { d.setRecursive(false); }, [](const WeddingJob &, const WeddingJob &) {}, false },
        { "a finished project", [](WeddingJob &job) { job = scannedJob("d"); },
            [](Desk &d) { d.setSelectedType(ShootingType::portrait); },
            [](const WeddingJob &, const WeddingJob &) {}, false },
        { "nothing changed", [](WeddingJob &) {}, [](Desk &) {},
            [](const WeddingJob &, const WeddingJob &) {}, false },
    };
    for (const Case &c : cases) {
        WeddingJob job = scannedJob("b", 0, false);
        job.inputs.append(InputPhoto { .path = QStringLiteral("x.JPG"), .size = 1, .modified = 1 });
        c.before(job);
        store({ job });
        // Each pass ends on the home page, so this is a real move that loads the job just stored.
        desk->navigate(DeskRoute::projectPage(job.id));
        ASSERT_EQ(desk->route(), DeskRoute::projectPage(job.id)) << c.name;
        c.edit(*desk);
        // Attached after the edit, so only signals sent while leaving are counted.
        QSignalSpy projects(&*desk, &Desk::projectsChanged);
        desk->navigate(DeskRoute::home());
        EXPECT_EQ(desk->route(), DeskRoute::home()) << c.name;
        const WeddingJob stored = ProjectLibrary::load(job.id);
        // Compares with the job as it was stored, so an unwanted write of changed data fails just
        // as a missing one does.
        EXPECT_EQ(stored != job, c.written) << c.name;
        EXPECT_EQ(projects.count() > 0, c.written) << c.name;
        if (c.written) {
            EXPECT_EQ(*desk->job(), stored) << c.name;
        }
        c.check(stored, job);
    }
}

TEST_F(DeskNavigationTest, DraftIsStoredAfterAnOlderPendingSave)
{
    desk->navigate(DeskRoute::projectPage(draft.id));
    // Holds an older state of the same project, without the type chosen on the next line.
    desk->scheduleSave(edited(draft, 1));
    desk->setSelectedType(ShootingType::family);
    desk->leaveDraft();
    // Only the scheduled job passes through the probe's save; the draft itself is checked in the
    // library below.
    EXPECT_EQ(probe.written(), QList<WeddingJob>({ edited(draft, 1) }));
    EXPECT_FALSE(desk->pendingSave);
    EXPECT_FALSE(desk->saveWorkItem);
    // Had the older job been written last, the family type would be lost here.
    EXPECT_EQ(ProjectLibrary::load(draft.id).shootingType, ShootingType::family);
}

} // namespace
