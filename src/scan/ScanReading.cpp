#include "scan/ScanReading.h"

#include "imaging/WorkerPriority.h"

#include <QThreadPool>

#include <chrono>
#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace Intake {

namespace {

// How long the driver sleeps at most while no worker finishes, so that it sees a cancellation.
constexpr std::chrono::milliseconds cancellationPoll(50);

// Shared with the workers, guarded by `mutex`.
struct Finished {
    std::mutex mutex;
    std::condition_variable changed;
    std::map<int, Photo> records; // read and not yet taken by the driver
    int running = 0; // reads started and not yet stored
    std::exception_ptr readFailure; // the first exception a read let escape
};

} // namespace

ScanReadingEnd readInOrder(const ScanReadingPlan &plan, const std::function<Photo(int index)> &read,
    const std::function<bool()> &cancelled, const std::function<void(Photo &&record)> &commit)
{
    // Declared before the pool, so that it outlives the pool's threads even when this function leaves
    // by an exception: the pool's destructor waits for every running read.
    Finished shared;
    QThreadPool pool;
    pool.setObjectName(QStringLiteral("Sorvani.ScanWorker"));
    pool.setMaxThreadCount(plan.workers);
    int next = plan.first;
    int nextToTake = plan.first;

    // Called with the lock held.
    const auto dispatchAvailable = [&] {
        while (!shared.readFailure && shared.running < plan.workers && next < plan.count
            && next - nextToTake < plan.readWindow) {
            ++shared.running;
            const int index = next++;
            pool.start([&shared, &read, index] {
                WorkerPriority::joinBackgroundClass();
                // Nothing thrown may reach the pool's thread, where it would end the program: a read
                // that breaks its promise stops the reading like a failed commit.
                std::optional<Photo> record;
                std::exception_ptr thrown;
                try {
                    record = read(index);
                } catch (...) {
                    thrown = std::current_exception();
                }
                {
                    const std::lock_guard<std::mutex> lock(shared.mutex);
                    if (record)
                        shared.records.emplace(index, std::move(*record));
                    else if (!shared.readFailure)
                        shared.readFailure = thrown;
                    --shared.running;
                }
                shared.changed.notify_all();
            });
        }
    };
    bool sawCancellation = false;
    // Callbacks never run under the lock.
    const auto cancelledUnlocked = [&](std::unique_lock<std::mutex> &lock) {
        lock.unlock();
        sawCancellation = cancelled();
        lock.lock();
        return sawCancellation;
    };

    std::exception_ptr failure;
    bool stopped = false;
    std::unique_lock<std::mutex> lock(shared.mutex);
    // A throwing cancellation test or commit, or a read that failed, stops the loop; the error is
    // rethrown once the running reads have ended.
    try {
        dispatchAvailable();
        while (!stopped && !cancelledUnlocked(lock)) {
            while (!shared.records.contains(nextToTake)) {
                if (shared.readFailure)
                    std::rethrow_exception(shared.readFailure);
                if (cancelledUnlocked(lock)) {
                    stopped = true;
                    break;
                }
                if (!shared.records.contains(nextToTake))
                    shared.changed.wait_for(lock, cancellationPoll);
                // Workers freed while the next record is still reading go on with later inputs, up to
                // the window, so that one slow picture holds back memory but not the other workers.
                dispatchAvailable();
            }
            if (stopped)
                break;

            std::vector<Photo> run;
            for (auto found = shared.records.find(nextToTake); found != shared.records.end();
                 found = shared.records.find(nextToTake)) {
                run.push_back(std::move(found->second));
                shared.records.erase(found);
                ++nextToTake;
            }
            dispatchAvailable();
            lock.unlock();
            for (Photo &record : run) {
                if (cancelled()) {
                    sawCancellation = stopped = true;
                    break;
                }
                commit(std::move(record));
            }
            lock.lock();
            if (stopped)
                break;
            dispatchAvailable();
            if (nextToTake == plan.count)
                break;
        }
    } catch (...) {
        failure = std::current_exception();
        if (!lock.owns_lock())
            lock.lock();
    }

    // Stop reading: no read outlives the scan.
    shared.changed.wait(lock, [&] { return shared.running == 0; });
    lock.unlock();
    pool.waitForDone();
    if (failure)
        std::rethrow_exception(failure);
    // Records dropped after a cancellation must never pass for a complete reading, even if the
    // cancellation test turned false since.
    if (sawCancellation || cancelled())
        return ScanReadingEnd::cancelled;
    return ScanReadingEnd::allCommitted;
}

} // namespace Intake
