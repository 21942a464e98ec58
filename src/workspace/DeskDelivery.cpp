/*
 * Delivers originals in a background task and applies the outcome to the desk. exportTo gathers
 * the options, deliver marks the desk busy and starts the task, and finishDelivery takes the
 * result when the task posts back. The shared DeliveryRun carries the inputs to the worker and its
 * attempt or exception back. m_delivery marks the run whose result is still awaited, and
 * retryExport keeps what is needed to resume an attempt with failures.
 */
#include "workspace/DeskRuns.h"

#include "workspace/BackgroundTask.h"
#include "workspace/DeliveryRecord.h"
#include "workspace/DeskReturn.h"
#include "workspace/ErrorDescription.h"

#include <QPointer>

void Desk::exportTo(const QUrl &to, bool includeReview, const std::optional<QSet<QString>> &specificIDs,
    const OriginalFormat &format, bool copyExistingXMP, bool writeRatings, XMPLabelPreset labelPreset,
    int keepDefaultRating, bool verifyHashes)
{
    // m_busy stays set from deliver until finishDelivery, so a second export can't start in
    // between.
    if (!m_job || m_busy)
        return;
    Delivery::ExportOptions options;
    options.includeReview = includeReview;
    options.specificIDs = specificIDs;
    options.format = format;
    options.copyExistingXMP = copyExistingXMP;
    options.writeRatings = writeRatings;
    options.labelPreset = labelPreset;
    options.keepDefaultRating = keepDefaultRating;
    options.verifyHashes = verifyHashes;
    // A file that fails is listed in the attempt and can be resumed; it never ends the run.
    options.keepPartial = true;
    deliver(*m_job, to, options, std::nullopt);
}

// Only asks the task to stop: the worker sees it through the isCanceled callback, and the desk
// stays busy until finishDelivery runs.
void Desk::cancelExport()
{
    if (exportTask)
        exportTask->cancel();
}

void Desk::deliver(const WeddingJob &job, const QUrl &to, const Delivery::ExportOptions &options,
    const std::optional<Delivery::Attempt> &retry)
{
    flushPendingSave();

    // This list only feeds the starting total below. The worker gets the options themselves, and
    // specific ids count whatever their status.
    QList<QString> ids;
    if (options.specificIDs) {
        ids = options.specificIDs->values();
    } else {
        for (auto status = statusByID.cbegin(); status != statusByID.cend(); ++status) {
            if (*status == GalleryStatus::keep || (options.includeReview && *status == GalleryStatus::review))
                ids.append(status.key());
        }
    }
    {
        const Batch batch(*this);
        assign(m_busy, std::optional(options.verifyHashes ? BusyWork::verifiedExport : BusyWork::fastExport),
            &Desk::busyChanged);
        // A retry keeps the earlier attempt, so it can be resumed again if this run throws. The
        // retry also comes from inside retryExport, whose captures the parameters refer to, so
        // clearing it here could leave them dangling.
        if (!retry) {
            assign(m_lastAttempt, std::nullopt, &Desk::lastAttemptChanged);
            retryExport = nullptr;
        }
        assign(m_result, std::nullopt, &Desk::resultChanged);
        assign(m_done, 0, &Desk::doneChanged);
        // The delivery's own count replaces this one from its first report on.
        assign(m_total, originalsToDeliver(m_photos, ids, options.format), &Desk::totalChanged);
        assign(m_current, QStringLiteral("正在准备交付目录"), &Desk::currentChanged);
    }

    // The run holds its own copies, so edits made to the open job meanwhile don't reach the
    // delivery.
    auto run = std::make_shared<DeliveryRun>();
    run->job = job;
    run->to = to;
    run->options = options;
    run->retry = retry;
    const DeskReturn back(this);
    const DeskServices::Progress progress = progressReports(back);
    run->task
        = startBackground<void>([run, deliver = m_services.deliver, progress, back](QPromise<void> &promise) {
              // The exception is carried back in the run, so the post below happens on failure too
              // and the busy state gets cleared.
              try {
                  run->attempt = deliver(run->job, run->to, run->options, run->retry, progress,
                      [&promise] { return promise.isCanceled(); });
              } catch (...) {
                  run->failure = std::current_exception();
              }
              back.post([run](Desk &desk) { desk.finishDelivery(run); });
          });
    // finishDelivery ignores a run that isn't in m_delivery, so the posted call must not be
    // handled before this line.
    m_delivery = run;
    exportTask = run->task;
}

void Desk::finishDelivery(const std::shared_ptr<DeliveryRun> &run)
{
    // Applied once: by the task's return, or by quitting, which waits for the task.
    if (m_delivery != run)
        return;
    m_delivery.reset();
    const Batch batch(*this);
    // retryExport is left as it was: empty after a first run, still usable after a retry.
    if (run->failure) {
        setError(errorDescription(run->failure));
        assign(m_busy, std::nullopt, &Desk::busyChanged);
        exportTask.reset();
        return;
    }
    const Delivery::Attempt &attempt = *run->attempt;
    if (!attempt.failures.empty()) {
        // The closure may outlive the desk, hence the QPointer. Passing `attempt` along is what
        // makes the next deliver a retry.
        retryExport
            = [desk = QPointer<Desk>(this), job = run->job, to = run->to, options = run->options, attempt] {
                  if (desk)
                      desk->deliver(job, to, options, attempt);
              };
    } else {
        // Only a run without failures and without specific ids is recorded. The copy is taken from
        // m_job, not run->job, so edits made during the delivery survive.
        if (!run->options.specificIDs && m_job && recordsDelivery(*m_job, run->job)) {
            WeddingJob copy = *m_job;
            copy.lastDelivery = attempt.location;
            load(copy, false);
            assign(m_replacementNotice, std::nullopt, &Desk::replacementNoticeChanged);
            updateProjectSummary(copy);
            scheduleSave(copy);
        }
        retryExport = nullptr;
    }
    assign(m_lastAttempt, attempt, &Desk::lastAttemptChanged);
    assign(m_result, attempt.location, &Desk::resultChanged);
    assign(m_busy, std::nullopt, &Desk::busyChanged);
    exportTask.reset();
}
