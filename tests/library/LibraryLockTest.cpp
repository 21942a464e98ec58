/*
 * Checks that library operations take turns, between processes and between threads of one process.
 * A helper process or a second thread holds the lock while others ask for it, and the step hook
 * reports when they are about to wait, so the order comes from signals and not from sleeping. The
 * same hook can return an error number to make a wait or a write fail. Holders are released before
 * their threads are joined, since a join would otherwise never end.
 */
#include "library/ProjectLibrary.h"

#include "LibraryFixture.h"
#include "QtPrinters.h"
#include "library/LibraryLock.h"
#include "library/LibraryPaths.h"
#include "library/LibrarySteps.h"
#include "model/CullError.h"
#include "model/Json.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using LibrarySteps::Step;

// Generous limits on waits for another process; the tests never rely on them for order.
constexpr int processLimitMs = 60'000;

// Counts the operations that found the lock held and are about to wait for it.
class WaitCounter {
public:
    WaitCounter()
    {
        // The hook runs on whichever thread is about to wait, so the count is changed under the
        // mutex. Other steps pass untouched, and 0 lets the wait itself begin.
        LibrarySteps::setHook([this](Step step, const QString &) {
            if (step == Step::waitForLock) {
                const std::lock_guard guard(m_mutex);
                ++m_waiting;
                m_changed.notify_all();
            }
            return 0;
        });
    }
    // The hook captures this object and must not outlive it.
    ~WaitCounter() { LibrarySteps::setHook({}); }

    // Whether `count` operations came to wait (false only when they never do: a broken lock).
    bool awaitWaiting(int count)
    {
        std::unique_lock guard(m_mutex);
        // The condition is tested before sleeping as well, so operations that came to wait before
        // this call are counted too.
        return m_changed.wait_for(
            guard, std::chrono::milliseconds(processLimitMs), [&] { return m_waiting >= count; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_waiting = 0;
};

// Holds the lock from another process, in step with the test through its pipes: the helper prints
// "locked" once it has the lock and goes on when it reads "go". The job travels in a file, which
// is closed before the start so that its bytes are written out by then.
class LockHolder {
public:
    // Starts the helper process and returns once it holds the lock.
    explicit LockHolder(const WeddingJob &job, const QString &jobFile)
    {
        QFile out(jobFile);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(writeJobDocument(job));
        out.close();
        m_process.start(QStringLiteral(SV_LIBRARY_HELPER), { QStringLiteral("hold"), jobFile });
        // Stops at a full line, or when the helper ends or the time runs out; in the latter cases
        // the comparison below fails.
        while (!m_process.canReadLine() && m_process.waitForReadyRead(processLimitMs)) { }
        EXPECT_EQ(m_process.readLine(), "locked\n");
    }
    // Lets the helper store its job under the lock it holds, then let go and end.
    void release()
    {
        m_process.write("go\n");
        m_process.closeWriteChannel();
        EXPECT_TRUE(m_process.waitForFinished(processLimitMs));
        EXPECT_EQ(m_process.exitCode(), 0) << m_process.readAllStandardError().toStdString();
    }

private:
    QProcess m_process;
};

int openDescriptors()
{
    // Listing the folder itself takes a descriptor, but it does so in each count, so comparing two
    // counts is still exact.
    return int(QDir(QStringLiteral("/proc/self/fd"))
                   .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)
                   .size());
}

QList<QUuid> ids(const QList<ProjectSummary> &summaries)
{
    QList<QUuid> result;
    for (const ProjectSummary &summary : summaries)
        result.append(summary.id);
    return result;
}

using ProjectLibraryLock = LibraryTest;

TEST_F(ProjectLibraryLock, TwoProcessesStoringAtOnceKeepEveryProject)
{
    QProcess first;
    QProcess second;
    first.start(QStringLiteral(SV_LIBRARY_HELPER),
        { QStringLiteral("store-each"), QStringLiteral("p"), QStringLiteral("30") });
    second.start(QStringLiteral(SV_LIBRARY_HELPER),
        { QStringLiteral("store-each"), QStringLiteral("q"), QStringLiteral("30") });
    for (QProcess *process : { &first, &second }) {
        ASSERT_TRUE(process->waitForFinished(processLimitMs));
        EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardError().toStdString();
    }
    // 2 processes with 30 projects each. If both could read the catalog before either wrote it,
    // the later write would drop the other's entry and the total would fall short.
    EXPECT_EQ(ProjectLibrary::projects().size(), 60);
    EXPECT_EQ(jobFiles().size(), 60);
}

TEST_F(ProjectLibraryLock, AProcessHoldingTheLockMakesReadersWaitUntilItLetsGo)
{
    const WeddingJob held = sampleJob(QStringLiteral("held"));
    LockHolder holder(held, scratch(QStringLiteral("held.json")));
    // Set up once the helper has the lock; the helper is a process of its own, so its steps are
    // not counted here.
    WaitCounter waits;
    std::atomic<bool> returned = false;
    QList<ProjectSummary> seen;
    std::thread reader([&] {
        seen = ProjectLibrary::projects();
        returned = true;
    });
    EXPECT_TRUE(waits.awaitWaiting(1));
    EXPECT_FALSE(returned);
    holder.release();
    // Only after the join may the list be read here, as the reader thread writes it without a
    // lock.
    reader.join();
    // The reader read after the holder's store, which happened just before it let go.
    EXPECT_EQ(ids(seen), QList<QUuid> { held.id });
}

TEST_F(ProjectLibraryLock, EightThreadsWaitForTheHolderThenAllStore)
{
    const WeddingJob held = sampleJob(QStringLiteral("held"));
    LockHolder holder(held, scratch(QStringLiteral("held.json")));
    WaitCounter waits;
    std::vector<std::thread> threads;
    std::atomic<int> failures = 0;
    QList<QUuid> stored;
    for (int i = 0; i < 8; ++i) {
        const WeddingJob job = sampleJob(QStringLiteral("thread-%1").arg(i));
        stored.append(job.id);
        // The job is captured by value because the loop's variable is gone before the thread may
        // get to it. An exception must not leave the thread, which would end the whole program, so
        // failures are counted instead.
        threads.emplace_back([job, &failures] {
            try {
                ProjectLibrary::importProjects({ job });
            } catch (const CullError &) {
                ++failures;
            }
        });
    }
    EXPECT_TRUE(waits.awaitWaiting(8));
    holder.release();
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(failures, 0);
    const QList<QUuid> listed = ids(ProjectLibrary::projects());
    // 8 threads and the holder. The holder's project comes first because it was stored before the
    // lock was let go; the order of the others is left open.
    ASSERT_EQ(listed.size(), 9);
    EXPECT_EQ(listed.first(), held.id);
    for (const QUuid &id : stored)
        EXPECT_TRUE(listed.contains(id));
}

TEST_F(ProjectLibraryLock, AskingAgainWhileHoldingFailsAtOnce)
{
    // This thread has the lock itself, so waiting for it could never end; both a read and a store
    // must throw instead.
    const LibraryLock lock(LibraryPaths::current());
    EXPECT_THROW(ProjectLibrary::projects(), CullError);
    EXPECT_THROW(ProjectLibrary::importProjects({ sampleJob(QStringLiteral("a")) }), CullError);
}

TEST_F(ProjectLibraryLock, AnInterruptedWaitIsRetried)
{
    std::mutex mutex;
    std::condition_variable changed;
    bool holding = false;
    bool release = false;
    std::thread holder([&] {
        const LibraryLock lock(LibraryPaths::current());
        std::unique_lock guard(mutex);
        holding = true;
        changed.notify_all();
        changed.wait(guard, [&] { return release; });
    });
    {
        // The hook may only be set and the library asked once the other thread has the lock, or
        // there would be no wait to interrupt.
        std::unique_lock guard(mutex);
        changed.wait(guard, [&] { return holding; });
    }
    int calls = 0;
    LibrarySteps::setHook([&](Step step, const QString &) {
        if (step != Step::waitForLock)
            return 0;
        // The first wait is reported as interrupted. The second call shows the retry and frees the
        // holder before returning 0, so that the real wait can succeed.
        if (++calls == 1)
            return EINTR;
        const std::lock_guard guard(mutex);
        release = true;
        changed.notify_all();
        return 0;
    });
    EXPECT_NO_THROW(ProjectLibrary::projects());
    {
        // Repeated here for the case that the retry never came: the holder would otherwise sleep
        // on and the join would hang.
        const std::lock_guard guard(mutex);
        release = true;
        changed.notify_all();
    }
    holder.join();
    // One interrupted wait and one retry.
    EXPECT_EQ(calls, 2);
}

TEST_F(ProjectLibraryLock, NoDescriptorIsLeftOpen)
{
    const WeddingJob a = sampleJob(QStringLiteral("a"));
    // Counted before the first library call, as the base for the comparison at the end. What
    // follows runs through successes and failures, each of which has to close what it opened.
    const int before = openDescriptors();

    ProjectLibrary::importProjects({ a, sampleJob(QStringLiteral("b")) });
    ProjectLibrary::projects();
    ProjectLibrary::activate(a.id);
    ProjectLibrary::load(a.id);
    EXPECT_THROW(ProjectLibrary::load(QUuid::createUuid()), CullError);
    {
        const LibraryLock lock(LibraryPaths::current());
        EXPECT_THROW(ProjectLibrary::projects(), CullError);
    }
    // A failing write, a failing wait for the lock and an unreadable catalog.
    LibrarySteps::setHook([](Step step, const QString &) { return step == Step::sync ? EIO : 0; });
    // The hook fails the first sync, so the store stops with a file already being written.
    EXPECT_THROW(ProjectLibrary::importProjects({ a }), CullError);
    LibrarySteps::setHook({});
    {
        std::mutex mutex;
        std::condition_variable changed;
        int stage = 0; // 1: the holder holds, 2: it may let go
        std::thread holder([&] {
            const LibraryLock lock(LibraryPaths::current());
            std::unique_lock guard(mutex);
            stage = 1;
            changed.notify_all();
            changed.wait(guard, [&] { return stage == 2; });
        });
        {
            std::unique_lock guard(mutex);
            changed.wait(guard, [&] { return stage == 1; });
        }
        // Set only while the other thread holds the lock, since this step comes up just when the
        // lock is found taken. It makes projects() give up instead of waiting for a holder that is
        // released further down.
        LibrarySteps::setHook([](Step step, const QString &) { return step == Step::waitForLock ? EIO : 0; });
        EXPECT_THROW(ProjectLibrary::projects(), CullError);
        LibrarySteps::setHook({});
        {
            const std::lock_guard guard(mutex);
            stage = 2;
            changed.notify_all();
        }
        holder.join();
    }
    QFile catalog(path(QStringLiteral("project-library.json")));
    ASSERT_TRUE(catalog.open(QIODevice::WriteOnly));
    // An array that is never closed is not valid JSON, so reading the catalog fails after the file
    // was opened, for the listing and for the deletion.
    catalog.write("[");
    catalog.close();
    EXPECT_THROW(ProjectLibrary::projects(), JsonError);
    EXPECT_THROW(ProjectLibrary::deleteProject(a.id), JsonError);

    EXPECT_EQ(openDescriptors(), before);
}

} // namespace
