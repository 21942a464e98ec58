/*
 * Runs queued work on one thread from a map sorted by due time, whose first entry is the next to
 * run. `m_mutex` guards the map and the stop flag but is released while work runs, so submitting
 * never waits for a save. An item's atomic state settles the race between cancelling and starting:
 * whichever leaves `waiting` first wins.
 */
#include "workspace/SaveQueue.h"

#include "imaging/WorkerPriority.h"

#include <QByteArray>

#include <pthread.h>
#include <sys/resource.h>

void SaveQueue::Item::cancel()
{
    int expected = waiting;
    m_state.compare_exchange_strong(expected, cancelled);
}

bool SaveQueue::Item::start()
{
    int expected = waiting;
    return m_state.compare_exchange_strong(expected, running);
}

SaveQueue &SaveQueue::shared()
{
    static SaveQueue queue;
    return queue;
}

// `m_worker` is declared last, so the mutex, the condition and the map exist before the thread
// starts using them.
SaveQueue::SaveQueue()
    : m_worker([this] { run(); })
{
}

SaveQueue::~SaveQueue()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_worker.join();
}

std::shared_ptr<SaveQueue::Item> SaveQueue::submitAfter(
    std::chrono::milliseconds delay, std::function<void()> work)
{
    auto item = std::make_shared<Item>();
    enqueue(Clock::now() + delay, item, std::move(work));
    return item;
}

void SaveQueue::sync(const std::function<void()> &work)
{
    std::mutex doneMutex;
    std::condition_variable doneChanged;
    bool done = false;
    std::exception_ptr failure;
    enqueue(Clock::now(), std::make_shared<Item>(), [&] {
        // An exception must be caught here: if it reached the handler in `run`, `done` would stay
        // false and the caller would wait forever.
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        // Notifying under the lock keeps the waiting caller from returning, and destroying these
        // locals, before the worker has finished with them.
        std::lock_guard lock(doneMutex);
        done = true;
        doneChanged.notify_all();
    });
    std::unique_lock lock(doneMutex);
    doneChanged.wait(lock, [&] { return done; });
    if (failure)
        std::rethrow_exception(failure);
}

void SaveQueue::enqueue(Clock::time_point due, std::shared_ptr<Item> item, std::function<void()> work)
{
    {
        std::lock_guard lock(m_mutex);
        // The counter keeps keys unique, as `emplace` would drop an entry with an equal key, and
        // orders equal due times by submission.
        m_entries.emplace(std::pair(due, m_submitted++), Entry { std::move(item), std::move(work) });
    }
    // The new entry may be due before the one the worker is sleeping towards.
    m_wake.notify_all();
}

void SaveQueue::run()
{
    // Thread names hold 15 bytes.
    pthread_setname_np(pthread_self(), QByteArray(label).left(15).constData());
    // On Linux the nice value is per thread.
    setpriority(PRIO_PROCESS, 0, WorkerPriority::saveNiceness);

    std::unique_lock lock(m_mutex);
    for (;;) {
        if (m_entries.empty()) {
            if (m_stopping)
                return;
            m_wake.wait(lock);
            continue;
        }
        const auto next = m_entries.begin();
        // Once stopping, due times are ignored and the remaining entries run in key order until
        // the map is empty.
        if (!m_stopping && next->first.first > Clock::now()) {
            m_wake.wait_until(lock, next->first.first);
            continue;
        }
        Entry entry = std::move(next->second);
        m_entries.erase(next);
        lock.unlock();
        if (entry.item->start()) {
            // The work reports its own failures; one that escapes must not end the queue.
            try {
                entry.work();
            } catch (...) {
            }
        }
        // Destroys the work and its captures while unlocked, so their destructors never run under
        // `m_mutex`.
        entry = {};
        lock.lock();
    }
}
