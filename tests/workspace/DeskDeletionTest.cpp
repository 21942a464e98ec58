/*
 * Checks what deleting a project does to the desk's route, history, open job and pending save. The
 * fixture stores two projects and builds a desk on the probe's services, so a test can hold a save
 * mid-way and read the order in which saves started and ended. Results are compared both on the
 * desk and in ProjectLibrary, since a deletion has to agree in the two.
 */
#include "DeskFixture.h"

#include "library/ProjectLibrary.h"
#include "model/CullError.h"
#include "workspace/Desk.h"

#include <QCoreApplication>
#include <QTest>

#include <thread>

namespace {

using namespace std::chrono_literals;

class DeskDeletionTest : public DeskTest {
protected:
    void SetUp() override
    {
        store({ x, y });
        desk.emplace(probe.services());
    }

    static QList<QUuid> ids(const QList<ProjectSummary> &rows)
    {
        QList<QUuid> ids;
        for (const ProjectSummary &row : rows)
            ids.append(row.id);
        return ids;
    }

    WeddingJob x = scannedJob("x");
    WeddingJob y = scannedJob("y");
    // Optional because it is built only after the projects are stored, and the case table rebuilds
    // it for each row.
    std::optional<Desk> desk;
};

TEST_F(DeskDeletionTest, ClosingWhatNamesTheProject)
{
    const DeskRoute home = DeskRoute::home();
    const DeskRoute library = DeskRoute::library();
    const DeskRoute px = DeskRoute::projectPage(x.id);
    const DeskRoute py = DeskRoute::projectPage(y.id);
    struct Case {
        const char *name;
        QList<DeskRoute> visits;
        int backSteps;
        QUuid deleted;
        DeskRoute route;
        std::optional<QUuid> open;
        QList<DeskRoute> back;
        QList<DeskRoute> forward;
    };
    // The last row, traced: from home, the visits leave home, px and library behind with py open.
    // Two steps back put px on screen, home behind and { py, library } ahead, the nearest entry
    // last. Deleting x then replaces the route with home and leaves both lists as they are.
    const QList<Case> cases = {
        { "open project on its page", { px }, 0, x.id, home, std::nullopt, { home }, {} },
        { "open project from the library", { px, library }, 0, x.id, library, std::nullopt, { home }, {} },
        { "another project", { py, px }, 0, y.id, px, x.id, { home }, {} },
        { "history purged", { px, library, px, home }, 0, x.id, home, std::nullopt, { home, library }, {} },
        { "forward history purged", { px, library, py }, 2, x.id, home, std::nullopt, { home },
            { py, library } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The row before deleted a project, so library and desk both start over.
        store({ x, y });
        desk.emplace(probe.services());
        for (const DeskRoute &route : c.visits)
            desk->navigate(route);
        for (int i = 0; i < c.backSteps; ++i)
            desk->moveBack();
        desk->deleteProject(c.deleted);
        EXPECT_FALSE(desk->error());
        EXPECT_EQ(desk->route(), c.route);
        EXPECT_EQ(desk->job() ? std::optional(desk->job()->id) : std::nullopt, c.open);
        EXPECT_EQ(desk->backRoutes, c.back);
        EXPECT_EQ(desk->forwardRoutes, c.forward);
        EXPECT_FALSE(ids(desk->projects()).contains(c.deleted));
        EXPECT_EQ(desk->projects(), ProjectLibrary::projects());
        // With no job open, nothing derived from the deleted one may linger.
        if (!c.open) {
            EXPECT_TRUE(desk->photos().isEmpty());
            EXPECT_TRUE(desk->proposals().empty());
            EXPECT_TRUE(desk->orderedPhotoIDs.isEmpty() && desk->statusByID.isEmpty());
        }
    }
}

TEST_F(DeskDeletionTest, PendingChangeOfTheDeletedProjectIsNeverWritten)
{
    desk->navigate(DeskRoute::projectPage(x.id));
    desk->scheduleSave(edited(x, 1));
    desk->deleteProject(x.id);
    EXPECT_FALSE(desk->pendingSave);
    // A save scheduled later runs after the dropped one would have.
    desk->navigate(DeskRoute::projectPage(y.id));
    desk->scheduleSave(edited(y, 2));
    // qWaitFor keeps processing events while it waits, for at most five seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !desk->pendingSave; }, 5000));
    EXPECT_EQ(probe.written(), QList<WeddingJob>({ edited(y, 2) }));
    EXPECT_EQ(ids(ProjectLibrary::projects()), QList<QUuid>({ y.id }));
}

TEST_F(DeskDeletionTest, RunningSaveOfTheDeletedProjectEndsBeforeTheDeletion)
{
    desk->navigate(DeskRoute::projectPage(x.id));
    // Must come before the save is scheduled, or the save could finish before the deletion begins.
    probe.hold();
    desk->scheduleSave(edited(x, 1));
    probe.waitStarted(1);
    // This second change waits behind the held one; the missing "start 2" in the trace shows that
    // it was dropped.
    desk->scheduleSave(edited(x, 2));
    // deleteProject blocks this thread until the running save ends, so another thread has to
    // release it. The delay gives the deletion time to reach that wait.
    std::thread releaser([this] {
        std::this_thread::sleep_for(50ms);
        probe.release();
    });
    desk->deleteProject(x.id);
    releaser.join();
    QCoreApplication::processEvents();
    EXPECT_EQ(probe.trace(), QStringList({ "start 1", "end 1" }));
    EXPECT_FALSE(desk->pendingSave);
    EXPECT_FALSE(desk->error());
    EXPECT_EQ(ids(ProjectLibrary::projects()), QList<QUuid>({ y.id }));
    EXPECT_THROW(ProjectLibrary::load(x.id), CullError);
}

TEST_F(DeskDeletionTest, PendingChangeOfAnotherProjectIsWrittenFirst)
{
    desk->navigate(DeskRoute::projectPage(x.id));
    desk->scheduleSave(edited(x, 1));
    desk->deleteProject(y.id);
    // Checked without waiting: the change must be written by the time deleteProject returns.
    EXPECT_EQ(probe.written(), QList<WeddingJob>({ edited(x, 1) }));
    EXPECT_EQ(ProjectLibrary::load(x.id), edited(x, 1));
    EXPECT_EQ(desk->job()->id, x.id);
}

TEST_F(DeskDeletionTest, RefusedDeletionChangesNothing)
{
    desk->navigate(DeskRoute::projectPage(x.id));
    desk->navigate(DeskRoute::library());
    desk->navigate(DeskRoute::projectPage(x.id));
    const QList<ProjectSummary> projects = desk->projects();
    // Comes after the copy of the list, and makes the library's file invalid JSON so that the
    // deletion fails.
    breakCatalog();
    desk->deleteProject(x.id);
    ASSERT_TRUE(desk->error());
    EXPECT_TRUE(desk->error()->startsWith(QStringLiteral("无法移除项目。\n")))
        << desk->error()->toStdString();
    EXPECT_EQ(desk->route(), DeskRoute::projectPage(x.id));
    EXPECT_EQ(desk->job()->id, x.id);
    // Home, px and library, with px itself as the current route.
    EXPECT_EQ(desk->backRoutes.size(), 3);
    EXPECT_EQ(desk->projects(), projects);
}

} // namespace
