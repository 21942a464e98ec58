#pragma once

#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <memory>

// Runs `work(promise)` on the global thread pool and returns the future of that promise as the task's
// handle, to cancel it and to wait for it. Unlike QtConcurrent::run, a task cancelled before the pool
// starts it still runs `work` (which then sees the cancellation at its first test): the controller's
// background work always hands its run back to the main thread.
//
// Thread contract: call on any thread; `work` runs on a pool thread and must not throw.
template <class T, class Work> QFuture<T> startBackground(Work work)
{
    auto promise = std::make_shared<QPromise<T>>();
    QFuture<T> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, work = std::move(work)]() mutable {
        work(*promise);
        promise->finish();
    });
    return future;
}
