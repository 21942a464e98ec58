#include "DeskFixture.h"

#include "library/ProjectLibrary.h"
#include "workspace/Desk.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <thread>

namespace {

using namespace std::chrono_literals;

// Lets every call already posted to the main thread run.
void deliverPosted()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Waits, processing events, until the controller has nothing pending.
bool waitSaved(const Desk &desk)
{
    return QTest::qWaitFor([&] { return !desk.pendingSave; }, 5000);
}

// Releases the gate from another thread once the main thread can be blocked in a flush.
std::thread releaseLater(SaveProbe &probe)
{
    return std::thread([&probe] {
        std::this_thread::sleep_for(50ms);
        probe.release();
    });
}

class DeskSavingTest : public DeskTest {
protected:
    void SetUp() override
    {
        store({ job });
        desk.emplace(probe.services());
        desk->navigate(DeskRoute::projectPage(job.id));
    }

    // Starts a save of an edit that will fail, held at the gate until a moment after the main thread
    // goes on; later saves succeed.
    std::thread startFailingSave()
    {
        probe.failWith(QStringLiteral("磁盘已满"));
        probe.hold();
        desk->scheduleSave(edited(job, 1));
        probe.waitStarted(1);
        probe.failWith(std::nullopt);
        return releaseLater(probe);
    }

    WeddingJob job = scannedJob("a");
    std::optional<Desk> desk;
};

TEST_F(DeskSavingTest, BurstOfChangesIsWrittenOnce)
{
    QElapsedTimer gap;
    gap.start();
    desk->scheduleSave(edited(job, 1));
    QTest::qWait(100);
    desk->scheduleSave(edited(job, 2));
    if (gap.elapsed() >= 250)
        GTEST_SKIP() << "the machine was too busy to place two saves 0.1 s apart";
    ASSERT_TRUE(waitSaved(*desk));
    ASSERT_EQ(probe.written().size(), 1);
    EXPECT_EQ(probe.written()[0], edited(job, 2));
    EXPECT_EQ(ProjectLibrary::load(job.id), edited(job, 2));
    EXPECT_EQ(desk->saveGeneration, 2u);
    EXPECT_FALSE(desk->error());
}

TEST_F(DeskSavingTest, RunningSaveWritesItsJobAndLeavesTheNewerOnePending)
{
    probe.hold();
    desk->scheduleSave(edited(job, 1));
    probe.waitStarted(1);
    desk->scheduleSave(edited(job, 2));
    probe.release();
    probe.hold();
    // The queue is serial: the first save has posted its completion before the second starts.
    probe.waitStarted(2);
    deliverPosted();
    ASSERT_TRUE(desk->pendingSave);
    EXPECT_EQ(*desk->pendingSave, edited(job, 2));
    probe.release();
    ASSERT_TRUE(waitSaved(*desk));
    EXPECT_EQ(probe.trace(), QStringList({ "start 1", "end 1", "start 2", "end 2" }));
    EXPECT_EQ(ProjectLibrary::load(job.id), edited(job, 2));
}

TEST_F(DeskSavingTest, FlushWaitsForTheRunningSaveAndLandsLast)
{
    probe.hold();
    desk->scheduleSave(edited(job, 1));
    probe.waitStarted(1);
    desk->scheduleSave(edited(job, 2));
    std::thread releaser = releaseLater(probe);
    EXPECT_TRUE(desk->flushPendingSave());
    releaser.join();
    EXPECT_FALSE(desk->pendingSave);
    EXPECT_FALSE(desk->saveWorkItem);
    deliverPosted();
    EXPECT_FALSE(desk->pendingSave);
    EXPECT_FALSE(desk->error());
    EXPECT_EQ(desk->saveGeneration, 2u);
    EXPECT_EQ(probe.trace(), QStringList({ "start 1", "end 1", "start 2", "end 2" }));
    EXPECT_EQ(ProjectLibrary::load(job.id), edited(job, 2));
}

TEST_F(DeskSavingTest, FlushWithNothingPendingWritesNothing)
{
    QSignalSpy error(&*desk, &Desk::errorChanged);
    EXPECT_TRUE(desk->flushPendingSave());
    EXPECT_EQ(probe.started(), 0);
    EXPECT_EQ(error.count(), 0);
}

TEST_F(DeskSavingTest, FailedDelayedSaveKeepsTheJobForTheNextFlush)
{
    probe.failWith(QStringLiteral("磁盘已满"));
    desk->scheduleSave(edited(job, 1));
    QSignalSpy error(&*desk, &Desk::errorChanged);
    ASSERT_TRUE(error.wait(5000));
    EXPECT_EQ(desk->error(), QStringLiteral("无法保存变更。\n磁盘已满"));
    ASSERT_TRUE(desk->pendingSave);
    EXPECT_EQ(*desk->pendingSave, edited(job, 1));

    probe.failWith(std::nullopt);
    EXPECT_TRUE(desk->flushPendingSave());
    EXPECT_FALSE(desk->pendingSave);
    EXPECT_EQ(ProjectLibrary::load(job.id), edited(job, 1));
}

TEST_F(DeskSavingTest, LateCompletionChangesNothing)
{
    // A failed save whose job a flush has written since: its failure is old news.
    std::thread releaser = startFailingSave();
    EXPECT_TRUE(desk->flushPendingSave());
    releaser.join();
    deliverPosted();
    EXPECT_FALSE(desk->error());
    EXPECT_FALSE(desk->pendingSave);
}

TEST_F(DeskSavingTest, CompletionAfterAProjectSwitchChangesNothing)
{
    const WeddingJob other = scannedJob("b");
    store({ other });
    std::thread releaser = startFailingSave();
    desk->navigate(DeskRoute::projectPage(other.id));
    releaser.join();
    deliverPosted();
    EXPECT_EQ(desk->route(), DeskRoute::projectPage(other.id));
    EXPECT_FALSE(desk->error());
    EXPECT_FALSE(desk->pendingSave);
    EXPECT_EQ(ProjectLibrary::load(job.id), edited(job, 1));
}

TEST_F(DeskSavingTest, FailedFlushKeepsTheJobAndRefusesToOpenAProject)
{
    const WeddingJob other = scannedJob("b");
    store({ other });
    desk->scheduleSave(edited(job, 1));
    probe.failWith(QStringLiteral("磁盘已满"));
    EXPECT_FALSE(desk->flushPendingSave());
    ASSERT_TRUE(desk->pendingSave);
    EXPECT_EQ(*desk->pendingSave, edited(job, 1));
    EXPECT_EQ(desk->error(), QStringLiteral("无法保存变更。\n磁盘已满"));

    // Opening another project would replace the only copy of the change.
    desk->setError(std::nullopt);
    desk->navigate(DeskRoute::projectPage(other.id));
    EXPECT_EQ(desk->route(), DeskRoute::projectPage(job.id));
    EXPECT_EQ(desk->job()->id, job.id);
    EXPECT_EQ(desk->error(), QStringLiteral("无法保存变更。\n磁盘已满"));
    EXPECT_TRUE(desk->pendingSave);

    // Other pages go on, and the next flush that works writes the job.
    desk->navigate(DeskRoute::library());
    EXPECT_EQ(desk->route(), DeskRoute::library());
    probe.failWith(std::nullopt);
    desk->navigate(DeskRoute::projectPage(other.id));
    EXPECT_EQ(desk->route(), DeskRoute::projectPage(other.id));
    EXPECT_FALSE(desk->pendingSave);
    EXPECT_EQ(ProjectLibrary::load(job.id), edited(job, 1));
}

TEST_F(DeskSavingTest, GenerationWrapsAround)
{
    desk->saveGeneration = std::numeric_limits<quint64>::max();
    desk->scheduleSave(edited(job, 1));
    EXPECT_EQ(desk->saveGeneration, 0u);
    ASSERT_TRUE(waitSaved(*desk));
    EXPECT_EQ(probe.written().size(), 1);
}

TEST_F(DeskSavingTest, ChangeJustBeforeQuitIsStored)
{
    desk->scheduleSave(edited(job, 1));
    // The event loop ends long before the delayed save is due.
    QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    QCoreApplication::exec();
    EXPECT_FALSE(desk->pendingSave);
    EXPECT_EQ(probe.written().size(), 1);
    EXPECT_EQ(ProjectLibrary::load(job.id), edited(job, 1));
}

TEST_F(DeskSavingTest, ChangeIsStoredWhenTheControllerGoes)
{
    desk->scheduleSave(edited(job, 1));
    desk.reset();
    EXPECT_EQ(ProjectLibrary::load(job.id), edited(job, 1));
}

} // namespace
