#include "publish/PublishWork.h"

#include "imaging/WorkerPriority.h"

#include <QScopeGuard>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <thread>

namespace PublishWork {

namespace {

std::atomic<int> working { 0 };

// Made once and never destroyed: a preview may still be in work when the process ends.
QThreadPool &previewPool()
{
    static QThreadPool *const pool = [] {
        auto *made = new QThreadPool;
        made->setObjectName(QString::fromLatin1(previewPoolName));
        made->setMaxThreadCount(1);
        return made;
    }();
    return *pool;
}

// The work, counted until it ends. It runs on a thread of its own or on the preview pool's, which run
// nothing else.
std::function<void()> counted(std::function<void()> work)
{
    ++working;
    return [work = std::move(work)] {
        const auto ended = qScopeGuard([] { --working; });
        WorkerPriority::joinBackgroundClass();
        work();
    };
}

} // namespace

void startRun(std::function<void()> run)
{
    std::thread(counted(std::move(run))).detach();
}

void startPreview(std::function<void()> preview)
{
    previewPool().start(counted(std::move(preview)));
}

int inWork()
{
    return working.load();
}

} // namespace PublishWork
