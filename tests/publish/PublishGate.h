#pragma once

#include <QImage>
#include <QStringList>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <mutex>

// Calls of a run's engine (its loads or renders) that wait at a gate the test opens, in the order they
// came: each answers a small blank bitmap once it may pass. Thread-safe.
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    int started = 0;
    int opened = 0; // calls started before this many may return
    QStringList threads;

    QImage load()
    {
        std::unique_lock lock(mutex);
        const int me = started++;
        threads.append(QThread::currentThread()->objectName());
        changed.notify_all();
        changed.wait(lock, [&] { return opened > me; });
        return QImage(60, 80, QImage::Format_RGB32);
    }
    // `thread`, when given, counts only the calls made on threads of that name.
    bool waitForStarted(int count, const QString &thread = {})
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(
            lock, std::chrono::seconds(20), [&] { return startedOn(thread) >= count; });
    }
    int startedNow(const QString &thread = {})
    {
        const std::lock_guard lock(mutex);
        return startedOn(thread);
    }
    int startedOn(const QString &thread) const
    {
        return thread.isEmpty() ? started : int(threads.count(thread));
    }
    void open(int count)
    {
        const std::lock_guard lock(mutex);
        opened = count;
        changed.notify_all();
    }
};
