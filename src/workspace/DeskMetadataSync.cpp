/*
 * Writes ratings and colour labels for the open job's photos in the background and takes the
 * outcome back into the job. syncXMPInPlace fills a shared SyncRun and starts the task; the task
 * stores a result or a failure in it and posts it to finishSync. The run is also the identity of
 * the operation: m_sync holds the current one, and finishSync ignores any other.
 */
#include "workspace/DeskRuns.h"

#include "workspace/BackgroundTask.h"
#include "workspace/DeskReturn.h"
#include "workspace/ErrorDescription.h"
#include "workspace/SyncNotice.h"

void Desk::syncXMPInPlace(XMPLabelPreset labelPreset, int keepDefaultRating, bool markExcludedReject,
    bool includeReview, bool includeJPG)
{
    if (!m_job || m_busy)
        return;
    flushPendingSave();
    {
        const Batch batch(*this);
        assign(m_busy, std::optional(BusyWork::metadataSync), &Desk::busyChanged);
        assign(m_done, 0, &Desk::doneChanged);
        assign(m_total, int(m_job->photos.size()), &Desk::totalChanged);
        assign(m_current, QStringLiteral("正在按格式无损写入星级与色标（RAW 写 .xmp / JPG 写头部元数据）"),
            &Desk::currentChanged);
    }

    auto run = std::make_shared<SyncRun>();
    // A copy, so the worker does not read m_job while the desk may replace it.
    run->job = *m_job;
    run->options = { labelPreset, keepDefaultRating, markExcludedReject, includeReview, includeJPG };
    const DeskReturn back(this);
    const DeskServices::Progress progress = progressReports(back);
    // Nothing can cancel the sync; the controller only waits for it when it goes.
    run->task = startBackground<void>([run, sync = m_services.syncXMP, progress, back](QPromise<void> &) {
        // Either the result or the failure is set before the post; finishSync relies on this when
        // it dereferences the result without a failure.
        try {
            run->result = sync(run->job, run->options, progress);
        } catch (...) {
            run->failure = std::current_exception();
        }
        back.post([run](Desk &desk) { desk.finishSync(run); });
    });
    m_sync = run;
}

void Desk::finishSync(const std::shared_ptr<SyncRun> &run)
{
    if (m_sync != run)
        return;
    m_sync.reset();
    const Batch batch(*this);
    if (run->failure) {
        setError(errorDescription(run->failure));
    } else {
        // A rewritten JPEG has a new size and date; the job takes them on, or the next delivery would
        // refuse each of them as changed since the scan.
        if (!run->result->rewritten.isEmpty() && m_job && m_job->id == run->job.id) {
            // Built from the job as it is now, not from the run's copy, so changes applied during
            // the sync are kept. load may then reuse the relations, since no refresh is requested.
            const WeddingJob copy = Delivery::withRewrittenFiles(*m_job, run->result->rewritten);
            load(copy, false);
            updateProjectSummary(copy);
            scheduleSave(copy);
        }
        assign(m_syncNotice,
            ::syncNotice(*run->result, run->options.labelPreset, run->options.keepDefaultRating),
            &Desk::syncNoticeChanged);
    }
    // Reached after a failure too; otherwise the desk would refuse further work.
    assign(m_busy, std::nullopt, &Desk::busyChanged);
}
