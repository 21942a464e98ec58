#pragma once

#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

// The one serial queue every controller of the process writes its saves on, "Sorvani.WorkspaceSave":
// a single low-priority worker thread, made on first use, running one piece of work at a time in the
// order it became due. A delayed item becomes due when its delay has passed; until it starts it can be
// cancelled and then never runs. `sync` runs work on the queue after everything already due (a save
// that is running finishes first) and waits for it.
//
// Thread contract: `submitAfter` and `sync` may be called from any thread but the worker's own (`sync`
// from the worker would wait for itself). Work runs on the worker thread and must not wait for the
// caller's thread; what `sync`'s work throws is thrown again by `sync`. When the process ends, the items
// still waiting run at once before the worker stops, so a delay never loses a save.
class SaveQueue {
public:
    // A delayed, cancellable piece of work.
    class Item {
    public:
        // Stops the item unless it has already started; a started item runs to its end.
        void cancel();

    private:
        friend class SaveQueue;
        enum State { waiting, running, cancelled };
        bool start();
        std::atomic<int> m_state { waiting };
    };

    static constexpr const char *label = "Sorvani.WorkspaceSave";

    static SaveQueue &shared();

    std::shared_ptr<Item> submitAfter(std::chrono::milliseconds delay, std::function<void()> work);
    void sync(const std::function<void()> &work);

    SaveQueue(const SaveQueue &) = delete;
    SaveQueue &operator=(const SaveQueue &) = delete;

private:
    SaveQueue();
    ~SaveQueue();

    using Clock = std::chrono::steady_clock;
    struct Entry {
        std::shared_ptr<Item> item;
        std::function<void()> work;
    };

    void enqueue(Clock::time_point due, std::shared_ptr<Item> item, std::function<void()> work);
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::map<std::pair<Clock::time_point, quint64>, Entry> m_entries; // by due time, then submission
    quint64 m_submitted = 0;
    bool m_stopping = false;
    std::thread m_worker;
};
