#include "workspace/Desk.h"

#include "library/ProjectLibrary.h"
#include "model/UuidText.h"
#include "model/Workspace.h"
#include "workspace/BackgroundTask.h"
#include "workspace/DeskReturn.h"
#include "workspace/ErrorDescription.h"
#include "workspace/ProjectFolderName.h"

#include <QDir>
#include <QStringList>

// One run of the scan queue. The queue is a chain of main-thread steps: each step walks the ids until a
// scan starts, and the scan task's end, queued back to the main thread, takes the next step. Nothing on
// the main thread waits for a scan.
struct Desk::QueueRun {
    QList<QUuid> ids;
    int next = 0; // index of the id the next step looks at
    QUuid scanning; // the project whose scan the queue waits for
    std::optional<WeddingJob> loaded; // the scanned project's job as the queue stored it
    QStringList failures;
};

namespace {

const QString unknownProject = QStringLiteral("未知项目");

// The local folder of a project's scan previews under the data root.
QString previewFolder(const QUuid &id)
{
    return QDir(Workspace::root().toLocalFile()).filePath(uuidText(id));
}

QList<QUrl> previewFiles(const QString &folder, const QList<Photo> &photos)
{
    QList<QUrl> files;
    files.reserve(photos.size());
    for (const Photo &photo : photos)
        files.append(QUrl::fromLocalFile(QDir(folder).filePath(photo.preview)));
    return files;
}

} // namespace

void Desk::start()
{
    if (m_job && !m_job->finished)
        run({ m_job->id });
}

void Desk::startQueue()
{
    QList<QUuid> ids;
    for (const ProjectSummary &row : queuedProjects())
        ids.append(row.id);
    run(ids);
}

void Desk::run(const QList<QUuid> &ids)
{
    if (m_busy || ids.isEmpty())
        return;
    if (!tryLeaveDraft())
        return;
    // A delayed save that landed after a scan's checkpoints would put the unscanned job back; while it
    // can't be written, the queue does not start (`error` says why).
    if (flush())
        return;
    pauseRequested = false;
    {
        const Batch batch(*this);
        assign(m_queuedCount, int(ids.size()), &Desk::queuedCountChanged);
        assign(m_queuePosition, 0, &Desk::queuePositionChanged);
        assign(m_busy, std::optional(BusyWork::scan), &Desk::busyChanged);
    }
    auto queue = std::make_shared<QueueRun>();
    queue->ids = ids;
    m_queue = queue;
    QMetaObject::invokeMethod(
        this, [this, queue] { continueQueue(queue); }, Qt::QueuedConnection);
}

void Desk::continueQueue(const std::shared_ptr<QueueRun> &queue)
{
    if (m_queue != queue)
        return;
    while (queue->next < queue->ids.size()) {
        if (pauseRequested)
            break;
        const int position = queue->next++;
        const QUuid id = queue->ids[position];
        queue->loaded.reset();
        WeddingJob job;
        try {
            job = ProjectLibrary::load(id);
        } catch (...) {
            recordFailure(*queue, id, std::current_exception());
            continue;
        }
        if (job.finished)
            continue;
        job.queueFailure.reset();
        queue->loaded = job;
        try {
            ProjectLibrary::importProjects({ job });
        } catch (...) {
            recordFailure(*queue, id, std::current_exception());
            continue;
        }
        startScan(queue, position, job);
        return;
    }
    endQueue(*queue);
}

void Desk::startScan(const std::shared_ptr<QueueRun> &queue, int position, const WeddingJob &job)
{
    const QUuid id = job.id;
    const QString folder = previewFolder(id);
    queue->scanning = id;
    {
        QList<Photo> shown;
        for (const Photo &photo : job.photos) {
            if (!photo.error && !photo.preview.isEmpty())
                shown.append(photo);
        }
        const Batch batch(*this);
        assign(m_runningProject, id, &Desk::runningProjectChanged);
        assign(m_scanningPreviews, previewFiles(folder, shown), &Desk::scanningPreviewsChanged);
        assign(m_queuePosition, position + 1, &Desk::queuePositionChanged);
        assign(m_done, int(job.photos.size()), &Desk::doneChanged);
        assign(m_total, int(job.inputs.size()), &Desk::totalChanged);
        assign(m_current,
            job.photos.isEmpty() ? QStringLiteral("正在准备底片") : QStringLiteral("从上次进度继续"),
            &Desk::currentChanged);
    }

    const DeskReturn back(this);
    // Updates of a scan apply only while its project is still the one running.
    const Intake::ScanProgress progress = [back, id](int done, int total, const QString &current) {
        back.post([=](Desk &desk) {
            if (desk.m_runningProject == id)
                desk.report(done, total, current);
        });
    };
    const Intake::ScanPreviews previews = [back, id, folder](const QList<Photo> &photos) {
        back.post([id, files = previewFiles(folder, photos)](Desk &desk) {
            if (desk.m_runningProject != id)
                return;
            desk.assign(
                desk.m_scanningPreviews, desk.m_scanningPreviews + files, &Desk::scanningPreviewsChanged);
        });
    };
    scanTask = startBackground<WeddingJob>(
        [job, scan = m_services.scan, environment = m_services.scanEnvironment, progress, previews, back,
            weakQueue = std::weak_ptr<QueueRun>(queue)](QPromise<WeddingJob> &promise) {
            std::optional<WeddingJob> scanned;
            std::exception_ptr failure;
            try {
                scanned = scan(
                    job, environment, progress, [&promise] { return promise.isCanceled(); }, previews);
                promise.addResult(*scanned);
            } catch (...) {
                failure = std::current_exception();
            }
            // The result travels with the step, also when the task was cancelled (a paused scan).
            back.post([weakQueue, scanned, failure](Desk &desk) {
                if (const std::shared_ptr<QueueRun> queue = weakQueue.lock())
                    desk.finishScan(queue, scanned, failure);
            });
        });
}

void Desk::finishScan(const std::shared_ptr<QueueRun> &queue, const std::optional<WeddingJob> &scanned,
    const std::exception_ptr &failure)
{
    if (m_queue != queue)
        return;
    if (failure) {
        // The finished task stays in `scanTask` until the next scan or the end.
        recordFailure(*queue, queue->scanning, failure);
        continueQueue(queue);
        return;
    }
    scanTask.reset();
    if (m_job && m_job->id == scanned->id)
        load(*scanned, true);
    refreshProjects();
    if (!scanned->finished) {
        endQueue(*queue);
        return;
    }
    continueQueue(queue);
}

void Desk::recordFailure(QueueRun &queue, const QUuid &id, const std::exception_ptr &failure)
{
    const QString message = errorDescription(failure);
    std::optional<WeddingJob> target;
    try {
        target = ProjectLibrary::load(id);
    } catch (...) {
        target = queue.loaded;
    }
    const QString name = target ? projectFolderName(target->root) : unknownProject;
    queue.failures.append(name + u'：' + message);
    if (target) {
        target->queueFailure = message;
        bool stored = true;
        try {
            ProjectLibrary::importProjects({ *target });
        } catch (...) {
            stored = false;
            queue.failures.append(name + QStringLiteral("：无法保存失败状态"));
        }
        if (stored && m_job && m_job->id == id)
            load(*target, true);
    }
    refreshProjects();
}

void Desk::endQueue(QueueRun &queue)
{
    if (!queue.failures.isEmpty())
        setError(queue.failures.join(u'\n'));
    {
        const Batch batch(*this);
        assign(m_busy, std::nullopt, &Desk::busyChanged);
        assign(m_runningProject, std::nullopt, &Desk::runningProjectChanged);
        assign(m_scanningPreviews, QList<QUrl>(), &Desk::scanningPreviewsChanged);
        scanTask.reset();
        assign(m_queuePosition, 0, &Desk::queuePositionChanged);
        assign(m_queuedCount, 0, &Desk::queuedCountChanged);
    }
    m_queue.reset();
    refreshProjects();
}

void Desk::stopScan()
{
    pauseRequested = true;
    if (scanTask)
        scanTask->cancel();
}

void Desk::abandonScan()
{
    if (!scanTask)
        return;
    scanTask->cancel();
    scanTask->waitForFinished();
    m_queue.reset();
}
