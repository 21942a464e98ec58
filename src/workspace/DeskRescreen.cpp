#include "workspace/DeskRuns.h"

#include "analysis/GroupEyes.h"
#include "library/ProjectLibrary.h"
#include "model/CancellationError.h"
#include "scan/TechnicalRefresh.h"
#include "workspace/BackgroundTask.h"
#include "workspace/DeskReturn.h"
#include "workspace/ErrorDescription.h"
#include "workspace/RescreenChanges.h"

bool Desk::canRefreshTechnical() const
{
    if (!m_job)
        return false;
    // Judged by the draft settings the rescreen would apply, not by the job's own.
    for (const Photo &photo : m_job->photos) {
        if (Intake::needsRefresh(photo, m_rules, m_selectedType, Intake::needsGroupEyes))
            return true;
    }
    return m_selectedType == ShootingType::portrait && !m_job->peopleGroups;
}

void Desk::openRescreen()
{
    if (!m_job || !m_job->finished || m_busy)
        return;
    Rules draft = m_job->rules;
    // A written note is shown as text in the sheet, not read into the draft's rules.
    if (!draft.note.isEmpty())
        draft.usesNote = false;
    const Batch batch(*this);
    setRules(draft);
    setSelectedType(m_job->shootingType.value_or(ShootingType::wedding));
    setEditingRules(true);
}

void Desk::applyRescreen(const RescreenPreview &preview)
{
    // A preview made before the latest draft edit, or for another project, is stale.
    if (!m_job || m_job->id != preview.jobID || m_rules != preview.rules || m_selectedType != preview.type
        || m_busy)
        return;
    flushPendingSave();
    WeddingJob job = *m_job;
    job.rules = preview.rules;
    if (job.shootingType.value_or(ShootingType::wedding) != preview.type) {
        job.shootingType = preview.type;
        job.cloudNotes.clear();
        job.suggestedTopics.reset();
    }
    if (canRefreshTechnical()) {
        // The plan is proposed anew once the analysis is up to date.
        refreshTechnical(job);
        return;
    }
    job.plan = preview.plan;
    finishRescreen(job);
}

void Desk::refreshTechnical(const WeddingJob &job)
{
    const ShootingType type = job.shootingType.value_or(ShootingType::wedding);
    int count = 0;
    for (const Photo &photo : job.photos) {
        if (Intake::needsRefresh(photo, job.rules, type, Intake::needsGroupEyes))
            ++count;
    }
    {
        const Batch batch(*this);
        assign(m_busy, std::optional(BusyWork::technicalRefresh), &Desk::busyChanged);
        assign(m_done, 0, &Desk::doneChanged);
        assign(m_total, count, &Desk::totalChanged);
        assign(m_current, QStringLiteral("正在读取照片预览"), &Desk::currentChanged);
        setEditingRules(false);
    }

    auto run = std::make_shared<RefreshRun>();
    run->opened = *m_job;
    run->job = job;
    const DeskReturn back(this);
    const DeskServices::Progress progress = progressReports(back);
    run->task = startBackground<WeddingJob>(
        [run, refresh = m_services.refreshTechnical, suggest = m_services.scanEnvironment.services.suggest,
            progress, back](QPromise<WeddingJob> &promise) {
            const auto cancelled = [&promise] { return promise.isCanceled(); };
            try {
                WeddingJob refreshed = refresh(run->job, progress, cancelled);
                if (refreshed.shootingType == ShootingType::portrait && !refreshed.peopleGroups) {
                    refreshed.peopleGroups = suggest(refreshed, cancelled);
                    if (cancelled())
                        throw CancellationError();
                }
                run->refreshed = std::move(refreshed);
            } catch (...) {
                run->failure = std::current_exception();
            }
            back.post([run](Desk &desk) { desk.finishRefresh(run); });
        });
    m_refresh = run;
    scanTask = run->task;
}

void Desk::finishRefresh(const std::shared_ptr<RefreshRun> &run)
{
    if (m_refresh != run)
        return;
    m_refresh.reset();
    const Batch batch(*this);
    if (run->refreshed) {
        WeddingJob job = std::move(*run->refreshed);
        // Edits the photographer made while the refresh ran (those that don't wait for an idle
        // workspace) would otherwise be replaced by the refreshed job.
        if (m_job && m_job->id == job.id && *m_job != run->opened)
            job = ProjectLibrary::carryEdits(std::move(job), *m_job);
        // The photographer's own grouping stays; otherwise the groups follow the refreshed analysis.
        if (!job.manualGroupEdits.value_or(false)
            && (!job.groupPortraitOverrides || job.groupPortraitOverrides->empty()))
            job.groups = m_services.scanEnvironment.services.group(
                job.photos, job.shootingType.value_or(ShootingType::wedding));
        job.plan = m_services.propose(job);
        finishRescreen(job);
    } else {
        try {
            std::rethrow_exception(run->failure);
        } catch (const CancellationError &) {
            // Stopped by the photographer: the open job stays as it was, without a message.
        } catch (...) {
            setError(errorDescription(std::current_exception()));
        }
    }
    assign(m_busy, std::nullopt, &Desk::busyChanged);
    scanTask.reset();
}

void Desk::finishRescreen(WeddingJob job)
{
    const Batch batch(*this);
    if (m_job) {
        job.rescreenChanges = rescreenChanges(*m_job, job);
        try {
            ProjectLibrary::saveBeforeRescreen(*m_job);
        } catch (...) {
            setError(QStringLiteral("无法保存重筛前的结果。\n") + errorDescription(std::current_exception()));
            return;
        }
    }
    job.lastDelivery.reset();
    load(job, true);
    assign(m_replacementNotice, std::nullopt, &Desk::replacementNoticeChanged);
    updateProjectSummary(job);
    scheduleSave(job);

    setFilter(GalleryStatus::keep);
    setReviewTier(std::nullopt);
    setHideDeferredReviews(false);
    // The coverage selection stays.
    clearNarrowingFilters();
    setEditingRules(false);
}

void Desk::restorePreviousSelection()
{
    if (!m_job || m_busy)
        return;
    WeddingJob restored;
    try {
        restored = ProjectLibrary::previousSelection(*m_job);
    } catch (...) {
        setError(errorDescription(std::current_exception()));
        return;
    }
    const Batch batch(*this);
    restored.lastDelivery.reset();
    load(restored, true);
    assign(m_replacementNotice, std::nullopt, &Desk::replacementNoticeChanged);
    updateProjectSummary(restored);
    scheduleSave(restored);
    // Undo can't reach back across a restore.
    recentEdits.clear();
    setEditingRules(false);
    clearGalleryFilters();
    setFilter(GalleryStatus::keep);
}
