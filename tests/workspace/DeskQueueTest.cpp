/*
 * Runs the scan queue from start to end on stored projects with real source folders: when it
 * starts, how it walks the ids, and what pausing, failing, late updates and destruction do to it.
 * A test stores drafts, builds a Desk, starts the queue, waits until busy is empty and then mostly
 * reads the outcome back from the library. Scans run on another thread. To reach a moment inside
 * one, a test gates the read of a named file or wraps Intake::scan through the scan member, and it
 * has to release what it holds before the queue can end.
 */
#include "QueueFixture.h"

#include "library/LibrarySteps.h"
#include "library/ProjectLibrary.h"
#include "model/CullError.h"
#include "model/UuidText.h"
#include "scan/Enumerate.h"
#include "scan/Read.h"
#include "workspace/Desk.h"
#include "workspace/ProjectFolderName.h"

#include <QCoreApplication>
#include <QDir>
#include <QSignalSpy>

#include <atomic>
#include <cerrno>
#include <thread>

namespace {

// Compared with both the error line and the failure stored in the project, so it has to match the
// scan's wording to the letter.
const QString noReadablePhoto = QStringLiteral("没有读到可用底片。请检查原片是否能打开，再重新导入。");

// Adds short ways to store a draft, read a project back and wait for the end of the queue.
class DeskQueueTest : public QueueTest {
protected:
    // The hook is static and would outlive the test that set it, refusing writes in the next one.
    void TearDown() override { LibrarySteps::setHook({}); }

    // Stores a draft project of a new source folder of `count` files.
    WeddingJob project(const QString &name, int count = 3)
    {
        const WeddingJob job = draftOf(sourceFolder(name, count));
        store({ job });
        return job;
    }
    // Reads the library, not the controller, so it shows what was really written.
    static WeddingJob stored(const QUuid &id) { return ProjectLibrary::load(id); }
    bool idle(Desk &desk)
    {
        // Callers assert the result, so a queue that doesn't end stops the test before it reads a
        // half-finished state.
        return waitUntil([&] { return !desk.busy(); });
    }
    QUrl preview(const QUuid &id, const QString &name) const
    {
        return QUrl::fromLocalFile(root() + u'/' + uuidText(id) + u'/' + name);
    }
};

// Each refused start has to leave busy empty at once, without waiting. The later half shows that
// the same project does run when the obstacles are gone.
TEST_F(DeskQueueTest, DoesNotStartWithoutWorkOrWhileBusyOrWithInvalidDraftRules)
{
    const WeddingJob a = project("a");
    WeddingJob done = scannedJob("done");
    store({ done });
    Desk desk(services());

    desk.run({});
    desk.start(); // no open job
    EXPECT_FALSE(desk.busy());
    desk.navigate(DeskRoute::projectPage(done.id));
    desk.start(); // finished
    // startQueue takes the unfinished projects shown on the current route, and the portrait
    // library shows none.
    desk.navigate(DeskRoute::library(ShootingType::portrait));
    desk.startQueue(); // nothing unfinished shown
    EXPECT_FALSE(desk.busy());
    EXPECT_EQ(desk.queuedCount(), 0);

    desk.navigate(DeskRoute::projectPage(a.id));
    // Only the draft rules are spoiled, while the stored project keeps valid ones: a target of 0
    // photos is enough to refuse the start. The stored project compares equal afterwards, so the
    // refused rules were not written.
    Rules invalid = desk.rules();
    invalid.quantity = QuantityMode::target;
    invalid.count = 0;
    desk.setRules(invalid);
    desk.start();
    EXPECT_EQ(desk.error(), QStringLiteral("请先填写有效的筛选张数。"));
    EXPECT_FALSE(desk.busy());
    EXPECT_EQ(stored(a.id), a);

    desk.setRules(a.rules);
    // The refused start left its message, and the last check wants no error after a good run.
    desk.setError(std::nullopt);
    desk.run({ a.id });
    // Set within run itself, before the event loop turns, so a second call can already see that a
    // queue is under way.
    EXPECT_EQ(desk.busy(), QStringLiteral("扫描底片"));
    // Ignored as a whole: the count stays 1 instead of becoming 2 or 3.
    desk.run({ done.id, a.id }); // a second queue while one runs
    EXPECT_EQ(desk.queuedCount(), 1);
    ASSERT_TRUE(idle(desk));
    EXPECT_TRUE(stored(a.id).finished);
    EXPECT_FALSE(desk.error());
}

TEST_F(DeskQueueTest, WalksTheIdsInOrderPassingOverFinishedProjects)
{
    const WeddingJob a = project("a");
    WeddingJob b = draftOf(sourceFolder("b"));
    // Marked finished without ever being scanned, so its files would turn up among the reads if
    // the queue didn't pass over it.
    b.finished = true;
    store({ b });
    const WeddingJob c = project("c", 2);
    Desk desk(services());
    QList<int> positions;
    QList<int> counts;
    // The lambda runs inside the signal, so it records what a listener sees at that very moment,
    // not the values after the step is complete.
    QObject::connect(&desk, &Desk::queuePositionChanged, [&] {
        positions.append(desk.queuePosition());
        counts.append(desk.queuedCount());
    });

    desk.run({ a.id, b.id, c.id });
    EXPECT_EQ(desk.busy(), QStringLiteral("扫描底片"));
    // No project is current yet: run only prepares the queue, and the first project is taken up
    // once the event loop turns.
    EXPECT_FALSE(desk.runningProject());
    ASSERT_TRUE(idle(desk));

    // 0 at the start, 1 for a, 3 for c and 0 at the end. b holds place 2 but is passed over
    // without an announcement, and it still counts among the three.
    EXPECT_EQ(positions, QList<int>({ 0, 1, 3, 0 }));
    EXPECT_EQ(counts, QList<int>({ 3, 3, 3, 0 })); // the end resets both before anyone is told
    EXPECT_TRUE(stored(a.id).finished);
    EXPECT_EQ(stored(a.id).photos.size(), 3);
    EXPECT_EQ(stored(b.id), b);
    EXPECT_TRUE(stored(c.id).finished);
    QStringList names = reads.names();
    names.sort(); // reads of one scan run in parallel
    EXPECT_EQ(names.join(u' '), QStringLiteral("a_0001.JPG a_0002.JPG a_0003.JPG c_0001.JPG c_0002.JPG"));
    EXPECT_FALSE(desk.runningProject());
    EXPECT_TRUE(desk.scanningPreviews().isEmpty());
    EXPECT_FALSE(desk.scanTask);
    EXPECT_EQ(desk.queuedCount(), 0);
    // The list kept in memory has to agree with a new read of the library once the queue is over.
    EXPECT_EQ(desk.projects(), ProjectLibrary::projects());
    EXPECT_FALSE(desk.error());
}

TEST_F(DeskQueueTest, EachScanStartsFromWhatIsStored)
{
    const WeddingJob fresh = project("fresh");
    // An interrupted run: a readable photo with a preview, an unreadable one and one without a preview.
    WeddingJob resumed = draftOf(sourceFolder("resumed", 4));
    // With its inputs stored, the project can name a total of 4 before the scan reports anything;
    // the new one has none and starts from 0 of 0.
    resumed.inputs = Intake::enumerate(resumed.root, true);
    for (int i = 0; i < 3; ++i)
        resumed.photos.append(Intake::unreadablePhoto(resumed.inputs[i]));
    // Each photo was made with an error, so clearing it makes photos 0 and 2 readable. Only photo
    // 0 is readable and has a preview, so it alone belongs in the strip.
    resumed.photos[0].error.reset();
    resumed.photos[0].preview = QStringLiteral("0.jpg");
    resumed.photos[1].preview = QStringLiteral("1.jpg");
    resumed.photos[2].error.reset();
    store({ resumed });

    struct Start {
        int done;
        int total;
        QString current;
        QList<QUrl> strip;
    };
    const struct {
        WeddingJob job;
        // The 3 done are the photos already recorded, including the unreadable one; the 4 is the
        // number of inputs.
        Start expected;
    } cases[] = {
        { fresh, { 0, 0, QStringLiteral("正在准备底片"), {} } },
        { resumed, { 3, 4, QStringLiteral("从上次进度继续"), { preview(resumed.id, "0.jpg") } } },
    };
    for (const auto &c : cases) {
        Desk desk(services());
        std::optional<Start> seen;
        QObject::connect(&desk, &Desk::runningProjectChanged, [&] {
            // The signal also comes when the project is cleared at the end, hence the first
            // condition, and only the first sighting counts. It holds the controller to setting
            // progress and strip before it announces the project.
            if (desk.runningProject() && !seen)
                seen = Start { desk.done(), desk.total(), desk.current(), desk.scanningPreviews() };
        });
        desk.run({ c.job.id });
        ASSERT_TRUE(idle(desk));
        ASSERT_TRUE(seen) << qPrintable(projectFolderName(c.job.root));
        EXPECT_EQ(seen->done, c.expected.done);
        EXPECT_EQ(seen->total, c.expected.total);
        EXPECT_EQ(seen->current, c.expected.current);
        EXPECT_EQ(seen->strip, c.expected.strip);
        EXPECT_TRUE(stored(c.job.id).finished);
    }
}

TEST_F(DeskQueueTest, PauseEndsTheQueueAndKeepsWhatWasScanned)
{
    // Before the queue's first step: nothing is read.
    {
        const WeddingJob a = project("early");
        Desk desk(services());
        desk.run({ a.id });
        // The event loop has not turned since run, so the pause is certain to arrive before the
        // first project is taken up.
        desk.stopScan();
        ASSERT_TRUE(idle(desk));
        EXPECT_TRUE(reads.names().isEmpty());
        EXPECT_EQ(stored(a.id), a);
        // The request outlives the queue it ended; it is the next start that clears it.
        EXPECT_TRUE(desk.pauseRequested);
    }
    // During the second of three: the second keeps what it read, the third is not touched.
    {
        const WeddingJob a = project("a");
        const WeddingJob b = project("b", 12);
        const WeddingJob c = project("c");
        // Holds one read of b, so the pause lands inside the second project. Its 12 files leave
        // some unread even though several are read in parallel.
        reads.gate(QStringLiteral("b_0002.JPG"));
        Desk desk(services());
        desk.run({ a.id, b.id, c.id });
        ASSERT_TRUE(waitUntil([&] { return reads.arrived(QStringLiteral("b_0002.JPG")); }));
        desk.stopScan();
        desk.stopScan(); // pressed twice
        // Opened only after the pause is requested: earlier, b might be read to its end; not at
        // all, and the queue could not become idle.
        reads.open();
        ASSERT_TRUE(idle(desk));
        EXPECT_TRUE(stored(a.id).finished);
        const WeddingJob paused = stored(b.id);
        EXPECT_FALSE(paused.finished);
        // Bounds instead of an exact number, since it varies how many parallel reads were done
        // when the pause took effect.
        EXPECT_GE(paused.photos.size(), 1);
        EXPECT_LT(paused.photos.size(), 12);
        EXPECT_EQ(stored(c.id), c);
        EXPECT_TRUE(desk.pauseRequested);
        EXPECT_FALSE(desk.error());

        // The next start clears the request and resumes from the stored photos.
        desk.run({ b.id });
        // Cleared within run, so the old request can't stop the new queue at its first check.
        EXPECT_FALSE(desk.pauseRequested);
        ASSERT_TRUE(idle(desk));
        EXPECT_TRUE(stored(b.id).finished);
        // The photos kept from the paused run and the newly read ones add up to the 12 files, with
        // none entered twice.
        EXPECT_EQ(stored(b.id).photos.size(), 12);
    }
}

TEST_F(DeskQueueTest, PauseAfterTheScansLastCheckFinishesThatProjectOnly)
{
    const WeddingJob a = project("a");
    const WeddingJob b = project("b");
    std::mutex mutex;
    std::condition_variable changed;
    bool arrived = false;
    bool open = false;
    scan = [&](const WeddingJob &job, const Intake::ScanEnvironment &environment,
               const Intake::ScanProgress &progress, const std::function<bool()> &cancelled,
               const Intake::ScanPreviews &previews) {
        // The real scan is complete before the wrapper blocks, so a pause requested now comes
        // after its last look at the cancel flag.
        const WeddingJob scanned = Intake::scan(job, environment, progress, cancelled, previews);
        std::unique_lock lock(mutex);
        arrived = true;
        changed.notify_all();
        // Waiting on the flag rather than the bare signal means that an opening which comes first
        // is not missed.
        changed.wait(lock, [&] { return open; });
        return scanned;
    };
    Desk desk(services());
    desk.run({ a.id, b.id });
    ASSERT_TRUE(waitUntil([&] {
        std::lock_guard lock(mutex);
        return arrived;
    }));
    // The complete result of a is still stored as finished; the queue looks at the request before
    // taking up b, which stays as it was.
    desk.stopScan();
    {
        std::lock_guard lock(mutex);
        open = true;
        changed.notify_all();
    }
    ASSERT_TRUE(idle(desk));
    EXPECT_TRUE(stored(a.id).finished);
    EXPECT_EQ(stored(b.id), b);
}

TEST_F(DeskQueueTest, AFailedProjectIsRecordedAndTheQueueGoesOn)
{
    const WeddingJob a = project("a", 2);
    const WeddingJob b = project("b", 2);
    // An id that no project has, placed between two real ones to show that the queue gets past it.
    const QUuid unknown = QUuid::createUuid();
    // Both files of a fail, which leaves it without a single readable photo.
    reads.fail(QStringLiteral("a_0001.JPG"));
    reads.fail(QStringLiteral("a_0002.JPG"));
    Desk desk(services());
    desk.run({ a.id, unknown, b.id });
    ASSERT_TRUE(idle(desk));

    // One line for each failure, in queue order, made of the project's name and the reason. The id
    // without a project gets a general name instead.
    EXPECT_EQ(desk.error(),
        QStringLiteral("a：") + noReadablePhoto + QStringLiteral("\n未知项目：找不到这个项目。"));
    EXPECT_EQ(stored(a.id).queueFailure, noReadablePhoto);
    EXPECT_FALSE(stored(a.id).finished);
    EXPECT_TRUE(stored(b.id).finished);
    // The failure of the unknown id has not created a project for it.
    EXPECT_EQ(ProjectLibrary::projects().size(), 2);
    // The row in the controller's list carries the failure too, so it can be shown without opening
    // the project.
    const auto row = std::find_if(desk.projects().begin(), desk.projects().end(),
        [&](const ProjectSummary &summary) { return summary.id == a.id; });
    ASSERT_NE(row, desk.projects().end());
    EXPECT_EQ(row->failure, noReadablePhoto);

    // The next attempt clears the failure before its scan starts; the earlier error stays when it ends
    // without failures.
    std::optional<std::optional<QString>> failureAtStart;
    scan = [&](const WeddingJob &job, const Intake::ScanEnvironment &environment,
               const Intake::ScanProgress &progress, const std::function<bool()> &cancelled,
               const Intake::ScanPreviews &previews) {
        // The outer optional tells that the scan ran and the inner one is the stored failure.
        // Reading the library here shows that the clearing was written, not just made in memory.
        failureAtStart = ProjectLibrary::load(job.id).queueFailure;
        return Intake::scan(job, environment, progress, cancelled, previews);
    };
    const std::optional<QString> earlier = desk.error();
    // Without this the second attempt would fail on the same two files.
    reads.clearFailures();
    desk.run({ a.id });
    ASSERT_TRUE(idle(desk));
    ASSERT_TRUE(failureAtStart);
    EXPECT_EQ(*failureAtStart, std::nullopt);
    EXPECT_EQ(desk.error(), earlier);
    EXPECT_TRUE(stored(a.id).finished);
}

TEST_F(DeskQueueTest, AFailureTextThatCantBeStoredGivesASecondLine)
{
    const WeddingJob a = project("a");
    const WeddingJob b = project("b");
    // Limits the refusal to writes below the project folder; other library steps go on as usual.
    const QString projects = root() + QStringLiteral("/Projects/");
    std::atomic<bool> refuse = false;
    LibrarySteps::setHook([&](LibrarySteps::Step step, const QString &path) {
        // The returned number is the error the step fails with, and 0 lets it proceed.
        return refuse && step == LibrarySteps::Step::write && path.startsWith(projects) ? EACCES : 0;
    });
    scan = [&](const WeddingJob &job, const Intake::ScanEnvironment &environment,
               const Intake::ScanProgress &progress, const std::function<bool()> &cancelled,
               const Intake::ScanPreviews &previews) -> WeddingJob {
        if (job.id == a.id) {
            // Switched on just before the throw, so writes made before the scan succeed and the
            // next one refused is that of the failure text.
            refuse = true;
            throw CullError(QStringLiteral("扫描中断，源文件夹已断开。重新挂载后可继续。"));
        }
        return Intake::scan(job, environment, progress, cancelled, previews);
    };
    Desk desk(services());
    // The list is announced after the failed attempt to store, which ends the refusal in time for
    // b to be saved.
    QObject::connect(&desk, &Desk::projectsChanged, [&] { refuse = false; });
    desk.run({ a.id, b.id });
    ASSERT_TRUE(idle(desk));
    // Two lines for the same project: first why it failed, then that this could not be recorded.
    EXPECT_EQ(
        desk.error(), QStringLiteral("a：扫描中断，源文件夹已断开。重新挂载后可继续。\na：无法保存失败状态"));
    // A refused write leaves the earlier project file whole.
    EXPECT_EQ(stored(a.id), a);
    EXPECT_TRUE(stored(b.id).finished);
}

TEST_F(DeskQueueTest, OnlyTheOpenProjectTakesItsResult)
{
    const WeddingJob open = scannedJob("open");
    store({ open });
    const WeddingJob a = project("a");
    const WeddingJob b = project("b");
    Desk desk(services());
    desk.navigate(DeskRoute::projectPage(open.id));
    // A copy to compare with later. Leaving for the library keeps the job open, so a wrongly
    // delivered result would replace it.
    const WeddingJob shown = *desk.job();
    desk.navigate(DeskRoute::library());
    // Queues a and b, the unfinished projects shown; neither is the open one, so their results go
    // to the library and the list alone.
    desk.startQueue();
    ASSERT_TRUE(idle(desk));
    EXPECT_EQ(desk.job(), shown);
    EXPECT_EQ(desk.route(), DeskRoute::library());
    for (const ProjectSummary &row : desk.projects())
        EXPECT_TRUE(row.finished) << qPrintable(projectFolderName(row.root));

    const WeddingJob c = project("c");
    // c was stored after the controller had read its list, so the list has to be read again before
    // going to its page.
    desk.refreshProjects();
    desk.navigate(DeskRoute::projectPage(c.id));
    desk.start();
    ASSERT_TRUE(idle(desk));
    ASSERT_TRUE(desk.job());
    // This time the scanned project is the open one, so the result replaces the job and its photos
    // while the route stays.
    EXPECT_TRUE(desk.job()->finished);
    EXPECT_EQ(desk.photos().size(), 3);
    EXPECT_EQ(desk.route(), DeskRoute::projectPage(c.id));
}

// Sends updates through the callbacks of a's scan twice, once during b's scan and once after the
// queue's end, and neither may reach the shown progress or strip.
TEST_F(DeskQueueTest, UpdatesOfAnEarlierScanAreDropped)
{
    const WeddingJob a = project("a");
    const WeddingJob b = project("b");
    reads.gate(QStringLiteral("b_0002.JPG"));
    Intake::ScanProgress keptProgress;
    Intake::ScanPreviews keptPreviews;
    scan = [&](const WeddingJob &job, const Intake::ScanEnvironment &environment,
               const Intake::ScanProgress &progress, const std::function<bool()> &cancelled,
               const Intake::ScanPreviews &previews) {
        if (job.id == a.id) {
            // Copied out so that they can be called after the scan they belong to has returned.
            keptProgress = progress;
            keptPreviews = previews;
        }
        return Intake::scan(job, environment, progress, cancelled, previews);
    };
    Desk desk(services());
    QSignalSpy strip(&desk, &Desk::scanningPreviewsChanged);
    desk.run({ a.id, b.id });
    ASSERT_TRUE(waitUntil([&] { return reads.arrived(QStringLiteral("b_0002.JPG")); }));
    // The gate only proves that b's files are being read; this also waits until the controller has
    // b as its running project.
    ASSERT_TRUE(waitUntil([&] { return desk.runningProject() == b.id; }));

    Photo late;
    late.preview = QStringLiteral("late.jpg");
    const auto sendLate = [&] {
        keptProgress(99, 99, QStringLiteral("late"));
        keptPreviews({ late });
        // Queued calls to one thread run in the order they were posted, so once this marker has
        // run, whatever the two calls posted before it has been handled too. Without it the checks
        // could pass merely because the updates had not arrived yet.
        bool flushed = false;
        QMetaObject::invokeMethod(
            qApp, [&] { flushed = true; }, Qt::QueuedConnection);
        ASSERT_TRUE(waitUntil([&] { return flushed; }));
        EXPECT_NE(desk.current(), QStringLiteral("late"));
        EXPECT_NE(desk.done(), 99);
        EXPECT_FALSE(desk.scanningPreviews().contains(preview(a.id, "late.jpg")));
    };
    sendLate(); // the next project's scan has started
    reads.open();
    ASSERT_TRUE(idle(desk));
    // Taken after the end of the queue, whose own clearing of the strip also counts as a change.
    const int stripChanges = strip.count();
    sendLate(); // the queue has ended
    EXPECT_EQ(strip.count(), stripChanges);
}

// The request is recorded even with nothing to stop, and repeating it changes nothing.
TEST_F(DeskQueueTest, StopWithoutAScanOnlyAsksForThePause)
{
    Desk desk(services());
    desk.stopScan();
    desk.stopScan();
    EXPECT_TRUE(desk.pauseRequested);
    EXPECT_FALSE(desk.busy());
}

TEST_F(DeskQueueTest, ThePendingSaveIsWrittenBeforeTheQueueStarts)
{
    const WeddingJob open = scannedJob("open");
    store({ open });
    const WeddingJob a = project("a");
    Desk desk(services());
    desk.navigate(DeskRoute::projectPage(open.id));
    // Leaves an edit waiting to be written, which run has to deal with before it starts anything.
    desk.scheduleSave(edited(*desk.job(), 4));

    // While it can't be written, nothing starts.
    probe.failWith(QStringLiteral("磁盘已满"));
    desk.run({ a.id });
    EXPECT_FALSE(desk.busy());
    EXPECT_EQ(desk.error(), QStringLiteral("无法保存变更。\n磁盘已满"));
    // The edit is kept after the failed write, so it is not lost and the next run can try it
    // again.
    EXPECT_TRUE(desk.pendingSave);

    probe.failWith(std::nullopt);
    desk.run({ a.id });
    EXPECT_FALSE(desk.pendingSave);
    // Checked before any waiting: the edit was written within run itself, and just once.
    ASSERT_EQ(probe.written().size(), 1);
    EXPECT_EQ(probe.written().front().ratings, edited(open, 4).ratings);
    ASSERT_TRUE(idle(desk));
    EXPECT_TRUE(stored(a.id).finished);
}

TEST_F(DeskQueueTest, DestroyingTheControllerMidScanWaitsForTheCheckpoint)
{
    const WeddingJob a = project("a", 12);
    reads.gate(QStringLiteral("a_0002.JPG"));
    std::atomic<bool> returned = false;
    scan = [&](const WeddingJob &job, const Intake::ScanEnvironment &environment,
               const Intake::ScanProgress &progress, const std::function<bool()> &cancelled,
               const Intake::ScanPreviews &previews) {
        const WeddingJob scanned = Intake::scan(job, environment, progress, cancelled, previews);
        // Set on the scanning thread when the scan is really over, which lets the test tell
        // whether the destructor waited for it.
        returned = true;
        return scanned;
    };
    auto desk = std::make_unique<Desk>(services());
    desk->run({ a.id });
    ASSERT_TRUE(waitUntil([&] { return reads.arrived(QStringLiteral("a_0002.JPG")); }));
    // The destructor blocks this thread while the gate holds the read, so another thread has to
    // open it. The delay gives the destruction time to begin, as an earlier opening could let the
    // scan run to its end.
    std::thread opener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        reads.open();
    });
    desk.reset();
    // Read straight after the destruction, so the scan must have returned before the destructor
    // did.
    EXPECT_TRUE(returned);
    opener.join();
    const WeddingJob kept = stored(a.id);
    // Unfinished but with photos: the scan was cut short, and what it had read was stored first.
    EXPECT_FALSE(kept.finished);
    EXPECT_GE(kept.photos.size(), 1);
    // Drains the calls that the scan had posted to this thread, which must do no harm now that
    // their controller is gone.
    bool flushed = false;
    QMetaObject::invokeMethod(
        qApp, [&] { flushed = true; }, Qt::QueuedConnection);
    EXPECT_TRUE(waitUntil([&] { return flushed; })); // the scan's late calls find no controller
}

} // namespace
