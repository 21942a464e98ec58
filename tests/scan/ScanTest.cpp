/*
 * Runs Intake::scan end to end against a harness of real temporary folders, fake services and an
 * instrumented read, then checks what was reported, saved and returned. Photos come from the job's
 * own inputs or, when it has none, from the fake listing. They are read on worker threads,
 * committed in input order, then grouped and proposed. The fakes record the calls on the way, and
 * hooks let a test delay, fail or cancel at a chosen photo. Each harness points the process-wide
 * LUMARETH_WORKSPACE variable at its own folder, so the harness built last decides where previews
 * go. The last tests call readInOrder directly, without the rest of the scan.
 */
#include "scan/Scan.h"
#include "scan/ScanReading.h"
#include "scan/ScanSettings.h"

#include "imaging/WorkerPriority.h"
#include "model/CullError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <new>
#include <set>
#include <stdexcept>
#include <thread>
#include <tuple>

#include <sys/resource.h>
#include <unistd.h>

namespace {

using Report = std::tuple<int, int, QString>;

// A scan against fakes: a real source folder and data root, services that record what they get, and
// an instrumented read.
struct ScanHarness {
    // Stays empty in nearly all tests: the inputs are only names, because the fake read opens no
    // file. The folder itself must exist for a scan to start.
    QTemporaryDir source;
    QTemporaryDir dataRoot;
    WeddingJob job;
    QList<WeddingJob> saves;
    QList<Report> reports;
    QList<QList<QString>> previewBatches;
    // What the fake enumerate returns. Left empty, it makes a scan of a job without inputs fail as
    // an empty folder.
    QList<InputPhoto> listing;
    std::set<int> unreadable; // indexes whose read fails
    std::function<void(int index)> duringRead; // runs inside each read, on its thread
    std::function<bool()> cancelWhen = [] { return false; };
    // Sees the job before it is recorded in saves, so a hook that throws leaves that save out of
    // the list.
    std::function<void(const WeddingJob &)> onSave;
    std::function<void()> prepare;
    bool reachable = true;
    // Taken when the harness is built, so build it on the thread that will call run(); otherwise
    // workerNames would take in the scan's own thread.
    const Qt::HANDLE scanThread = QThread::currentThreadId();
    // The scan's clock. It stands still unless a test moves it, which keeps checkpoints by time
    // out of the tests that count commits.
    double seconds = 0;
    int suggestCalls = 0;

    // Guards readOrder, readThreads and workerNames, which the reads fill from several threads.
    // Once run() has returned, the tests look at them without it.
    std::mutex mutex;
    QList<int> readOrder;
    std::set<Qt::HANDLE> readThreads;
    std::set<QString> workerNames; // names of the threads other than the scan's own
    std::atomic<int> running { 0 };
    std::atomic<int> peak { 0 };

    ScanHarness()
    {
        // The variable outlives the harness and belongs to the whole process. A test that wants
        // another root must set it after building the harness.
        qputenv("LUMARETH_WORKSPACE", dataRoot.path().toUtf8());
        job.root = QUrl::fromLocalFile(source.path() + QLatin1Char('/'));
        job.shootingType = ShootingType::general;
    }

    // Inputs placed in the job beforehand make the scan skip the listing, as happens when a scan
    // is resumed.
    void giveInputs(int count)
    {
        job.inputs.clear();
        for (int i = 0; i < count; ++i)
            job.inputs.append(InputPhoto { QStringLiteral("IMG_%1.JPG").arg(i), 1000, 0, std::nullopt });
    }

    // The functions hold a pointer to the harness, so it must outlive the scan. The hooks
    // duringRead and onSave are looked up at each call, but prepare is copied here and has to be
    // set before this runs.
    Intake::ScanEnvironment environment()
    {
        Intake::ScanEnvironment environment;
        environment.services.enumerate = [this](const QUrl &, bool) { return listing; };
        environment.services.importProjects
            = [this](const QList<WeddingJob> &jobs, const std::optional<QUuid> &active) {
                  EXPECT_EQ(jobs.size(), 1);
                  EXPECT_FALSE(active);
                  if (onSave)
                      onSave(jobs.front());
                  saves.append(jobs.front());
              };
        // One empty group whatever the photos are, so the tests can check that grouping took place
        // but not how photos are grouped.
        environment.services.group
            = [](const QList<Photo> &photos, ShootingType) { return QList<PhotoGroup> { PhotoGroup {} }; };
        environment.services.suggest = [this](const WeddingJob &, const std::function<bool()> &) {
            ++suggestCalls;
            return QList<PeopleGroup> { PeopleGroup {} };
        };
        environment.services.propose = [](const WeddingJob &job) {
            std::map<QString, Proposal> plan;
            for (const Photo &photo : job.photos)
                plan[photo.path] = Proposal {};
            return plan;
        };
        environment.read = [this](const InputPhoto &input, const QString &root, const QString &previews,
                               int index, ShootingType, bool) {
            const int now = ++running;
            // Raises peak to now without losing a higher value from another thread. With now 3 and
            // seen 2, if another read stores 4 first, the exchange fails and reloads seen as 4,
            // and the loop ends because 3 is not above 4.
            for (int seen = peak; now > seen && !peak.compare_exchange_weak(seen, now);) { }
            {
                const std::lock_guard<std::mutex> lock(mutex);
                readOrder.append(index);
                readThreads.insert(QThread::currentThreadId());
                if (QThread::currentThreadId() != scanThread)
                    workerNames.insert(QThread::currentThread()->objectName());
            }
            // Runs outside the mutex, so a hook may sleep or block without holding up the other
            // reads. A hook that throws skips the decrement of running below and has to do it
            // itself.
            if (duringRead)
                duringRead(index);
            // Compared as QDir because some tests give the root with a trailing slash and others
            // without.
            EXPECT_EQ(QDir(root), QDir(source.path()));
            // The preview folder has to be there before the first read, since a real read would
            // write into it.
            EXPECT_TRUE(QDir(previews).exists());
            Photo photo;
            photo.path = input.path;
            photo.preview = QStringLiteral("%1.jpg").arg(index);
            // An unreadable photo is a normal result that carries an error text, not an exception.
            // It still takes its place in the order of commits.
            if (unreadable.contains(index))
                photo.error = QStringLiteral("无法读取此 JPG 文件");
            --running;
            return photo;
        };
        environment.reachable = [this](const QString &) { return reachable; };
        environment.clock = [this] { return seconds; };
        environment.prepare = prepare;
        return environment;
    }

    // Scans the harness's job as it stands. The progress and preview callbacks append without the
    // mutex, which relies on them coming one at a time.
    WeddingJob run()
    {
        return Intake::scan(
            job, environment(),
            [this](int done, int total, const QString &current) {
                reports.append({ done, total, current });
            },
            [this] { return cancelWhen(); },
            [this](const QList<Photo> &photos) {
                QList<QString> batch;
                for (const Photo &photo : photos)
                    batch.append(photo.path);
                previewBatches.append(batch);
            });
    }

    // Gives the message of the CullError that ended the scan, or an empty string when none did, so
    // comparing it with a sentence also proves that the scan failed. Other exceptions pass through
    // and fail the test.
    QString errorOf()
    {
        try {
            run();
        } catch (const CullError &error) {
            return error.message();
        }
        return {};
    }
};

QList<QString> pathsOf(const QList<Photo> &photos)
{
    QList<QString> paths;
    for (const Photo &photo : photos)
        paths.append(photo.path);
    return paths;
}

// The range excludes its end: names(3, 6) gives IMG_3 to IMG_5. The pattern must match the one in
// giveInputs.
QList<QString> names(int from, int to)
{
    QList<QString> list;
    for (int i = from; i < to; ++i)
        list.append(QStringLiteral("IMG_%1.JPG").arg(i));
    return list;
}

} // namespace

// Workers are the requested number held between 1 and 8, or 4 when nothing is set. The window is
// three times the workers but at least 12: 5 workers give 15, 1 worker gives 12 instead of 3, and
// a request for 20 becomes 8 workers and 24.
TEST(ScanSettings, WorkersAndReadWindowFollowTheRule)
{
    const struct {
        std::optional<int> concurrentReads;
        int workers;
        int window;
    } cases[] = {
        { std::nullopt, 4, 12 },
        { 0, 1, 12 },
        { -3, 1, 12 },
        { 1, 1, 12 },
        { 4, 4, 12 },
        { 5, 5, 15 },
        { 6, 6, 18 },
        { 7, 7, 21 },
        { 8, 8, 24 },
        { 20, 8, 24 },
    };
    for (const auto &c : cases) {
        WeddingJob job;
        job.rules.concurrentReads = c.concurrentReads;
        const Intake::ScanSettings settings = Intake::scanSettings(job);
        // The -99 only labels the row without a setting in a failure message; no row uses it as a
        // value.
        EXPECT_EQ(settings.workers, c.workers) << c.concurrentReads.value_or(-99);
        EXPECT_EQ(settings.readWindow, c.window) << c.concurrentReads.value_or(-99);
    }
}

TEST(ScanSettings, TypePreviewFolderAndRefine)
{
    // The folder need not exist, as only the composed path is compared. The value stays set until
    // the next harness replaces it.
    qputenv("LUMARETH_WORKSPACE", "/data/root");
    WeddingJob job;
    EXPECT_EQ(Intake::scanSettings(job).type, ShootingType::wedding);
    EXPECT_FALSE(Intake::scanSettings(job).refine);
    EXPECT_EQ(Intake::scanSettings(job).previewFolder,
        QStringLiteral("/data/root/") + job.id.toString(QUuid::WithoutBraces).toUpper());
    job.shootingType = ShootingType::portrait;
    job.rules.inspectGroupFaces = true;
    EXPECT_EQ(Intake::scanSettings(job).type, ShootingType::portrait);
    EXPECT_TRUE(Intake::scanSettings(job).refine);
}

// The job has no inputs, so this is the path through the listing. A single photo is read on the
// calling thread, without any worker.
TEST(Scan, SinglePictureIsReadInlineThenGroupedProposedFinishedAndSaved)
{
    ScanHarness scan;
    scan.listing = { InputPhoto { QStringLiteral("only.jpg"), 5, 0, std::nullopt } };
    const WeddingJob result = scan.run();

    EXPECT_EQ(scan.readThreads, std::set<Qt::HANDLE> { QThread::currentThreadId() });
    EXPECT_TRUE(result.finished);
    EXPECT_EQ(pathsOf(result.photos), QList<QString> { QStringLiteral("only.jpg") });
    EXPECT_EQ(result.groups.size(), 1);
    ASSERT_TRUE(result.plan);
    EXPECT_EQ(result.plan->size(), 1u);
    // A report goes out before its photo is committed, so its count is of the photos already done.
    // One photo therefore gives two reports: 0 of 1 with its name, then 1 of 1 when grouping
    // begins.
    EXPECT_EQ(scan.reports,
        (QList<Report> {
            { 0, 1, QStringLiteral("only.jpg") }, { 1, 1, QStringLiteral("正在比较相似画面") } }));
    ASSERT_FALSE(scan.saves.isEmpty());
    EXPECT_EQ(scan.saves.front().inputs, scan.listing); // saved once listed
    // The job returned is the one saved last, so nothing changes after the final save.
    EXPECT_EQ(scan.saves.back(), result);
    EXPECT_EQ(scan.previewBatches, QList<QList<QString>> { { QStringLiteral("only.jpg") } });
}

TEST(Scan, PreparesOnAThreadOfItsOwnWhileTheFirstPhotoIsReadAndReturnsOnlyAfterIt)
{
    struct {
        std::mutex mutex;
        std::condition_variable changed;
        bool firstReadStarted = false;
        bool sawFirstRead = false;
        Qt::HANDLE thread = nullptr;
        std::atomic<bool> done { false };
    } shared;
    const auto prepare = [&] {
        std::unique_lock lock(shared.mutex);
        shared.thread = QThread::currentThreadId();
        // The wait gives up after ten seconds and returns whether the read was seen. If loading
        // blocked reading, the test would fail on sawFirstRead instead of hanging.
        shared.sawFirstRead = shared.changed.wait_for(
            lock, std::chrono::seconds(10), [&] { return shared.firstReadStarted; });
        lock.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(50)); // still loading when reading ends
        shared.done = true;
    };
    ScanHarness scan;
    scan.listing = { InputPhoto { QStringLiteral("only.jpg"), 5, 0, std::nullopt } };
    scan.prepare = prepare;
    scan.duringRead = [&](int) {
        const std::lock_guard lock(shared.mutex);
        shared.firstReadStarted = true;
        shared.changed.notify_all();
    };
    EXPECT_TRUE(scan.run().finished);
    EXPECT_TRUE(shared.sawFirstRead) << "the first photo is read while the models load";
    // Loading on the calling thread would hold back the first read, which runs there as well when
    // there is one photo.
    EXPECT_NE(shared.thread, QThread::currentThreadId());
    EXPECT_TRUE(shared.done) << "no loading outlives the scan";

    // A scan that fails before reading waits for it too.
    ScanHarness empty;
    shared.done = false;
    // No read takes place in an empty folder, so the flag is set beforehand; otherwise prepare
    // would wait out its ten seconds.
    shared.firstReadStarted = true;
    empty.prepare = prepare;
    EXPECT_EQ(empty.errorOf(), QStringLiteral("这个文件夹里没有可导入的照片。请确认文件类型和子目录设置。"));
    EXPECT_TRUE(shared.done);
}

// Input 3 is held back for 150 ms while the other workers go on to later inputs. Their records
// must wait for it, so photos and reports still come in input order.
TEST(Scan, CommitsInInputOrderWhateverOrderReadsFinish)
{
    ScanHarness scan;
    scan.giveInputs(20);
    scan.duringRead = [](int index) {
        if (index == 3)
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
    };
    const WeddingJob result = scan.run();

    EXPECT_EQ(pathsOf(result.photos), names(0, 20));
    QList<Report> expected;
    for (int i = 0; i < 20; ++i)
        expected.append({ i, 20, QStringLiteral("IMG_%1.JPG").arg(i) });
    // Twenty photos give 21 reports: one before each commit, with counts from 0 to 19, and the
    // closing one at 20 of 20.
    expected.append({ 20, 20, QStringLiteral("正在比较相似画面") });
    EXPECT_EQ(scan.reports, expected);
    EXPECT_EQ(scan.reports.size(), expected.size());
    EXPECT_LE(scan.peak.load(), 4);
    // A set with just this name shows that workers took part and that each of them carries it.
    EXPECT_EQ(scan.workerNames, std::set<QString> { QStringLiteral("Sorvani.ScanWorker") });
    EXPECT_TRUE(result.finished);
}

// With 8 workers and input 10 still reading, reads start up to input 33 (the window of 24) and no further.
TEST(Scan, ReadsStayWithinTheWorkersAndTheWindow)
{
    ScanHarness scan;
    scan.giveInputs(80);
    scan.job.rules.concurrentReads = 8;
    std::mutex gate;
    std::condition_variable opened;
    bool open = false;
    scan.duringRead = [&](int index) {
        // Input 10 blocks until the releaser opens the gate. Inputs after it can be read but not
        // committed, so the window fills up behind it.
        if (index == 10) {
            std::unique_lock<std::mutex> lock(gate);
            opened.wait(lock, [&] { return open; });
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    };
    std::thread releaser([&] {
        // Wait until the window is full, then a while longer to see that no read starts beyond it.
        for (int waited = 0; waited < 10000; waited += 5) {
            {
                const std::lock_guard<std::mutex> lock(scan.mutex);
                // Indexes 0 to 33 are 34 reads: the 10 before the blocked input and the 24 of the
                // window, which starts at the blocked input itself.
                if (scan.readOrder.size() >= 34)
                    break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        {
            const std::lock_guard<std::mutex> lock(scan.mutex);
            EXPECT_EQ(*std::max_element(scan.readOrder.cbegin(), scan.readOrder.cend()), 33);
            EXPECT_EQ(scan.readOrder.size(), 34);
        }
        // Reached even when the expectations above fail, because EXPECT does not leave the
        // function. With the gate left shut, input 10 and the scan would wait forever.
        const std::lock_guard<std::mutex> lock(gate);
        open = true;
        opened.notify_all();
    });
    const WeddingJob result = scan.run();
    releaser.join();

    EXPECT_EQ(pathsOf(result.photos), names(0, 80));
    EXPECT_LE(scan.peak.load(), 8);
    // The upper limit alone would also hold for reads made one after another; this shows that some
    // did overlap.
    EXPECT_GE(scan.peak.load(), 2);
}

// The first three commits send their previews one by one, and the unreadable IMG_1 uses up its
// turn without sending anything. From IMG_3 on, readable photos are gathered: 27 names less IMG_20
// are 26, which go out as 12, 12 and the last 2.
TEST(Scan, PreviewsGoOutSinglyThenInBatchesOfTwelveAndNeverForUnreadablePhotos)
{
    ScanHarness scan;
    scan.giveInputs(30);
    scan.unreadable = { 1, 20 };
    const WeddingJob result = scan.run();

    QList<QString> rest = names(3, 30);
    rest.removeOne(QStringLiteral("IMG_20.JPG"));
    EXPECT_EQ(scan.previewBatches,
        (QList<QList<QString>> { { QStringLiteral("IMG_0.JPG") }, { QStringLiteral("IMG_2.JPG") },
            rest.mid(0, 12), rest.mid(12, 12), rest.mid(24) }));
    EXPECT_EQ(result.photos[1].error, QStringLiteral("无法读取此 JPG 文件"));
    EXPECT_TRUE(result.finished);
}

TEST(Scan, CheckpointsAfterFortyEightCommits)
{
    ScanHarness scan;
    scan.giveInputs(100);
    QList<int> savedCounts;
    // Counts the photos in the job at each save. The inputs were given, so there is no save for
    // the listing and the first count is already 48.
    scan.onSave = [&](const WeddingJob &job) { savedCounts.append(int(job.photos.size())); };
    scan.run();
    // 48 and 96 by count, 100 when reading ends, then the finished job.
    EXPECT_EQ(savedCounts, (QList<int> { 48, 96, 100, 100 }));
}

// The time since the last save is checked as photos are committed. After 3 photos the clock shows
// 12 seconds, after 4 it shows 16 and the job is saved; the next 16 seconds end at photo 8. The
// two saves at 10 are the end of reading and the finished job.
TEST(Scan, CheckpointsAfterFifteenSeconds)
{
    ScanHarness scan;
    scan.giveInputs(10);
    scan.job.rules.concurrentReads = 1;
    QList<int> savedCounts;
    scan.onSave = [&](const WeddingJob &job) { savedCounts.append(int(job.photos.size())); };
    // Every commit takes 4 seconds of the test clock.
    scan.duringRead = [&](int) {};
    Intake::ScanEnvironment environment = scan.environment();
    // Calls the scan directly because the clock has to move inside the progress callback, which
    // run() uses for its own records.
    Intake::scan(
        scan.job, environment, [&](int, int, const QString &) { scan.seconds += 4; }, [] { return false; });
    EXPECT_EQ(savedCounts, (QList<int> { 4, 8, 10, 10 }));
}

TEST(Scan, SourceThatIsMissingOrNotAFolderFailsWithoutSaving)
{
    const QString text = QStringLiteral("暂时无法访问源文件夹。可重新挂载硬盘或 NAS 后再试。");
    {
        ScanHarness scan;
        scan.job.root = QUrl::fromLocalFile(scan.source.filePath(QStringLiteral("gone")));
        EXPECT_EQ(scan.errorOf(), text);
        EXPECT_TRUE(scan.saves.isEmpty());
    }
    {
        ScanHarness scan;
        QFile file(scan.source.filePath(QStringLiteral("a.jpg")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // This path exists but is a regular file, so checking for existence alone would let it
        // through.
        scan.job.root = QUrl::fromLocalFile(file.fileName());
        EXPECT_EQ(scan.errorOf(), text);
        EXPECT_TRUE(scan.saves.isEmpty());
    }
}

TEST(Scan, EmptyFolderFailsWithoutSaving)
{
    ScanHarness scan;
    EXPECT_EQ(scan.errorOf(), QStringLiteral("这个文件夹里没有可导入的照片。请确认文件类型和子目录设置。"));
    EXPECT_TRUE(scan.saves.isEmpty());
}

// The last save has no inputs left, so the next scan lists the folder afresh instead of taking the
// failed list for finished work. The source is still reachable here, which sets this case apart
// from a disconnected one.
TEST(Scan, EveryPhotoUnreadableEmptiesTheWorkListAndSavesIt)
{
    ScanHarness scan;
    scan.giveInputs(3);
    scan.unreadable = { 0, 1, 2 };
    EXPECT_EQ(scan.errorOf(), QStringLiteral("没有读到可用底片。请检查原片是否能打开，再重新导入。"));
    ASSERT_FALSE(scan.saves.isEmpty());
    EXPECT_TRUE(scan.saves.back().inputs.isEmpty());
    EXPECT_TRUE(scan.saves.back().photos.isEmpty());
    EXPECT_EQ(scan.readOrder.size(), 3);
}

TEST(Scan, SourceDisconnectedMidScanSavesThePrefixAndTheNextScanResumesThere)
{
    ScanHarness scan;
    scan.giveInputs(40);
    // Reads run ahead of commits, so the source can already count as gone while photos before 17
    // wait their turn. Those were read well and must still be kept.
    scan.duringRead = [&](int index) {
        if (index >= 17)
            scan.reachable = false;
    };
    scan.unreadable = {};
    for (int i = 17; i < 40; ++i)
        scan.unreadable.insert(i);
    EXPECT_EQ(scan.errorOf(), QStringLiteral("扫描中断，源文件夹已断开。重新挂载后可继续。"));
    ASSERT_FALSE(scan.saves.isEmpty());
    // Failed records from 17 on are left out of the save. Had they been kept, the next scan would
    // take those photos as done.
    EXPECT_EQ(pathsOf(scan.saves.back().photos), names(0, 17));

    ScanHarness resumed;
    resumed.job = scan.saves.back();
    // The new harness has its own source folder and its read checks the root against it, so the
    // saved job must be pointed there.
    resumed.job.root = QUrl::fromLocalFile(resumed.source.path());
    const WeddingJob result = resumed.run();
    // The lowest index is checked, not the first one recorded, because several workers start at
    // once and their order is not fixed.
    EXPECT_EQ(*std::min_element(resumed.readOrder.cbegin(), resumed.readOrder.cend()), 17);
    EXPECT_EQ(result.photos.size(), 40);
    EXPECT_EQ(resumed.reports.front(), (Report { 17, 40, QStringLiteral("IMG_17.JPG") }));
}

// The save at 48 commits throws. The error may leave the scan only when no read is running, since
// the reads use state that the caller destroys afterwards. With a window of 12 no more than about
// 60 of the 120 reads can have begun, hence the last check.
TEST(Scan, SaverErrorIsThrownAfterRunningReadsEnd)
{
    ScanHarness scan;
    scan.giveInputs(120);
    scan.duringRead = [](int) { std::this_thread::sleep_for(std::chrono::milliseconds(1)); };
    scan.onSave = [&](const WeddingJob &job) {
        if (job.photos.size() == 48)
            throw CullError(QStringLiteral("写入失败"));
    };
    EXPECT_EQ(scan.errorOf(), QStringLiteral("写入失败"));
    EXPECT_EQ(scan.running.load(), 0);
    EXPECT_LT(scan.readOrder.size(), 120);
}

TEST(Scan, PreviewFolderThatCannotBeCreatedFailsWithASentenceAfterSavingTheListing)
{
    ScanHarness scan;
    scan.listing = { InputPhoto { QStringLiteral("a.jpg"), 5, 0, std::nullopt } };
    QFile blocker(scan.dataRoot.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    // The workspace is now a regular file, so no folder can be made below it. This has to follow
    // the harness, whose constructor sets the variable too.
    qputenv("LUMARETH_WORKSPACE", blocker.fileName().toUtf8());
    const QString message = scan.errorOf();
    // The system's own text for the error code is asked for here, so the comparison does not
    // depend on the platform's wording.
    EXPECT_TRUE(message.endsWith(QStringLiteral("：")
        + QString::fromStdString(std::make_error_code(std::errc::not_a_directory).message())))
        << message.toStdString();
    // Standard library exceptions may put such a prefix in what(); the user should see only the
    // reason.
    EXPECT_FALSE(message.contains(QStringLiteral("filesystem error")));
    ASSERT_EQ(scan.saves.size(), 1);
    EXPECT_EQ(scan.saves.front().inputs, scan.listing);
    EXPECT_TRUE(scan.readOrder.isEmpty());
}

TEST(Scan, CancellingAfterThirtyCommitsSavesThemAndTheNextScanContinuesAtThirty)
{
    ScanHarness scan;
    scan.giveInputs(60);
    // The 30th report, 29 of 60, comes just before the 30th commit. The next cancel test after it
    // answers true, so exactly 30 photos are committed.
    scan.cancelWhen = [&] { return scan.reports.size() >= 30; };
    const WeddingJob result = scan.run();
    EXPECT_FALSE(result.finished);
    EXPECT_EQ(pathsOf(result.photos), names(0, 30));
    ASSERT_FALSE(scan.saves.isEmpty());
    EXPECT_EQ(scan.saves.back(), result);
    EXPECT_FALSE(result.plan);
    const int passed = std::accumulate(scan.previewBatches.cbegin(), scan.previewBatches.cend(), 0,
        [](int sum, const QList<QString> &batch) { return sum + int(batch.size()); });
    EXPECT_EQ(passed, 27); // three singly and two batches; the rest is not passed after a cancellation

    ScanHarness resumed;
    resumed.job = result;
    resumed.job.root = QUrl::fromLocalFile(resumed.source.path());
    const WeddingJob finished = resumed.run();
    EXPECT_EQ(*std::min_element(resumed.readOrder.cbegin(), resumed.readOrder.cend()), 30);
    EXPECT_EQ(pathsOf(finished.photos), names(0, 60));
    EXPECT_TRUE(finished.finished);
}

// Cancelling is no error: the scan returns the unfinished job after a single save, although not
// one photo was read.
TEST(Scan, CancelledBeforeTheFirstPhotoSavesAndReturns)
{
    ScanHarness scan;
    scan.giveInputs(5);
    scan.cancelWhen = [] { return true; };
    const WeddingJob result = scan.run();
    EXPECT_TRUE(scan.readOrder.isEmpty());
    EXPECT_TRUE(result.photos.isEmpty());
    ASSERT_EQ(scan.saves.size(), 1);
}

// Work is complete when the records cover the inputs, so the first report is already 3 of 3 for
// grouping and no read starts.
TEST(Scan, JobWhoseRecordsCoverTheInputsGoesStraightToGrouping)
{
    ScanHarness scan;
    scan.giveInputs(3);
    for (const InputPhoto &input : scan.job.inputs) {
        Photo photo;
        photo.path = input.path;
        scan.job.photos.append(photo);
    }
    const WeddingJob result = scan.run();
    EXPECT_TRUE(scan.readOrder.isEmpty());
    EXPECT_EQ(scan.reports.front(), (Report { 3, 3, QStringLiteral("正在比较相似画面") }));
    EXPECT_TRUE(result.finished);
}

// The other two portrait-like types must not ask for suggestions. Their peopleGroups stays unset,
// which differs from a list that was made and came out empty.
TEST(Scan, PeopleGroupsOnlyForPortraitJobs)
{
    for (const ShootingType type :
        { ShootingType::portrait, ShootingType::weddingPortrait, ShootingType::family }) {
        ScanHarness scan;
        scan.giveInputs(2);
        scan.job.shootingType = type;
        const WeddingJob result = scan.run();
        const bool portrait = type == ShootingType::portrait;
        EXPECT_EQ(scan.suggestCalls, portrait ? 1 : 0);
        EXPECT_EQ(result.peopleGroups.has_value(), portrait);
        EXPECT_EQ(scan.reports.back(),
            (Report { 2, 2,
                portrait ? QStringLiteral("正在整理人脸相似建议") : QStringLiteral("正在比较相似画面") }));
    }
}

TEST(Scan, CancellingWhilePeopleAreSuggestedKeepsGroupsWithoutAProposal)
{
    ScanHarness scan;
    scan.giveInputs(2);
    scan.job.shootingType = ShootingType::portrait;
    // Turns true once suggest has been called. The fake ignores its cancel function and returns
    // its group, so what was computed is kept while the proposal is skipped.
    scan.cancelWhen = [&] { return scan.suggestCalls > 0; };
    const WeddingJob result = scan.run();
    EXPECT_FALSE(result.finished);
    EXPECT_FALSE(result.plan);
    EXPECT_EQ(result.groups.size(), 1);
    ASSERT_TRUE(result.peopleGroups);
    EXPECT_EQ(scan.saves.back(), result);
}

TEST(Scan, AReadThatThrowsGivesAnUnreadableRecordAndTheScanGoesOn)
{
    const std::function<void()> throws[] = {
        [] { throw std::runtime_error("model file unreadable"); },
        [] { throw std::bad_alloc(); },
    };
    for (const auto &fail : throws) {
        ScanHarness scan;
        scan.giveInputs(30);
        scan.duringRead = [&](int index) {
            if (index == 0 || index == 17) {
                // The exception skips the fake read's own decrement, so it is made up for here.
                --scan.running;
                fail();
            }
        };
        const WeddingJob result = scan.run();
        EXPECT_TRUE(result.finished);
        ASSERT_EQ(result.photos.size(), 30);
        EXPECT_EQ(result.photos[0].error, QStringLiteral("无法读取此 JPG 文件"));
        EXPECT_EQ(result.photos[17].error, QStringLiteral("无法读取此 JPG 文件"));
        // The fake returned no photo for this input, so the path can only have been filled in by
        // the scan from the input.
        EXPECT_EQ(result.photos[17].path, QStringLiteral("IMG_17.JPG"));
        EXPECT_FALSE(result.photos[16].error);
        EXPECT_EQ(scan.saves.back(), result);
    }
}

TEST(Scan, ACancelTestThatThrowsEndsTheScanAfterTheRunningReadsWithTheCommitsSaved)
{
    ScanHarness scan;
    scan.giveInputs(60);
    scan.duringRead = [](int) { std::this_thread::sleep_for(std::chrono::milliseconds(1)); };
    scan.cancelWhen = [&]() -> bool {
        // The condition stays true once reached, so a further cancel test during the wind-down
        // would throw as well.
        if (scan.reports.size() >= 20)
            throw std::runtime_error("cancel test failed");
        return false;
    };
    EXPECT_THROW(scan.run(), std::runtime_error);
    EXPECT_EQ(scan.running.load(), 0); // no read outlives the scan
    ASSERT_FALSE(scan.saves.isEmpty());
    // The number of reports equals the number of saved photos, so the photo announced last was
    // committed and saved before the exception came out.
    EXPECT_EQ(pathsOf(scan.saves.back().photos), names(0, int(scan.reports.size())));
    EXPECT_GE(scan.saves.back().photos.size(), 20);
}

// The reads run in the background class, below the thread that drives the scan and commits its
// records, which keeps its own niceness.
TEST(ScanReading, ReadsRunInTheBackgroundClassAndCommitsOnTheCallingThread)
{
    // On Linux niceness belongs to each thread, and getpriority accepts a thread id, so this gives
    // the value of the thread that calls it.
    const auto niceness = [] { return getpriority(PRIO_PROCESS, id_t(gettid())); };
    const int own = niceness();
    // A higher number means a weaker priority. From this value on, readers could not be told apart
    // from the calling thread.
    if (own >= WorkerPriority::backgroundNiceness)
        GTEST_SKIP() << "the tests run at the weakest niceness already";
    std::mutex mutex;
    std::set<int> readers;
    std::set<int> committers;
    const auto read = [&](int index) {
        const std::lock_guard lock(mutex);
        readers.insert(niceness());
        Photo photo;
        photo.path = QString::number(index);
        return photo;
    };
    Intake::readInOrder({ 0, 20, 4, 12 }, read, [] { return false; },
        [&](Photo &&) { committers.insert(niceness()); });
    // A single value in the set means that the calling thread did none of the reads itself.
    EXPECT_EQ(readers, std::set<int>({ WorkerPriority::backgroundNiceness }));
    EXPECT_EQ(committers, std::set<int>({ own }));
}

// At this level an exception is not turned into an unreadable record, as it is for a whole scan:
// it stops the reading and comes out with its own type.
TEST(ScanReading, AReadThatThrowsStopsTheReadingAndIsRethrownOnTheCallingThread)
{
    std::atomic<int> running { 0 };
    QList<int> committed;
    const auto read = [&](int index) {
        ++running;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Lowered before the throw, so a count of 0 at the end means that every started read has
        // ended.
        --running;
        if (index == 9)
            throw std::bad_alloc();
        Photo photo;
        photo.path = QString::number(index);
        return photo;
    };
    EXPECT_THROW(Intake::readInOrder(
                     { 0, 100, 4, 12 }, read, [] { return false; },
                     [&](Photo &&photo) { committed.append(photo.path.toInt()); }),
        std::bad_alloc);
    EXPECT_EQ(running.load(), 0);
    // Input 9 has no record and commits go in order, so at most 0 to 8 are there. There may be
    // fewer, as reading can stop before the earlier ones are committed.
    ASSERT_LE(committed.size(), 9);
    for (int i = 0; i < committed.size(); ++i)
        EXPECT_EQ(committed[i], i);
}
