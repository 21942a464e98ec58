/*
 * Applies review edits to the open job: choices, deferrals, ratings, colours and undo. Each edit
 * changes a copy of the job and hands it to `commitEdit`, which replaces the open job, updates the
 * project's row and schedules the save. The undo snapshot has to be taken before that replacement,
 * since it records the state the edit leaves behind.
 */
#include "workspace/Desk.h"

namespace {

constexpr qsizetype undoDepth = 40;

} // namespace

bool Desk::isReadable(const QString &id) const
{
    const auto photo = m_photos.constFind(id);
    return photo != m_photos.cend() && !photo->error;
}

void Desk::commitEdit(WeddingJob copy, EditSteps steps)
{
    const Batch batch(*this);
    // The plan is proposed from the copy before anything is loaded, so the new plan is part of
    // what gets loaded and saved.
    if (steps.repropose && m_services.propose)
        copy.plan = m_services.propose(copy);
    if (steps.clearsDelivery)
        copy.lastDelivery.reset();
    if (steps.undoable) {
        // With 40 snapshots held, the next undoable edit drops the oldest, so the count stays at
        // 40.
        if (recentEdits.size() >= undoDepth)
            recentEdits.removeFirst();
        recentEdits.append(reviewEditSnapshot(*m_job));
    }
    // The job as applied is the edited copy itself unless applying prepares it: then the copy is what is
    // summarised and saved.
    std::optional<WeddingJob> edited;
    if (appliesAsGiven(copy))
        load(std::move(copy), steps.repropose);
    else
        load(edited.emplace(std::move(copy)), steps.repropose);
    assign(m_replacementNotice, std::nullopt, &Desk::replacementNoticeChanged);
    updateProjectSummary(edited ? *edited : *m_job);
    scheduleSave(edited ? *edited : *m_job);
}

void Desk::choices(const QSet<QString> &ids, std::optional<ManualChoice> choice)
{
    if (!m_job)
        return;
    WeddingJob copy = *m_job;
    for (const QString &id : ids) {
        if (!isReadable(id))
            continue;
        if (choice)
            copy.decisions[id] = *choice;
        else
            copy.decisions.erase(id);
    }
    commitEdit(std::move(copy), { .clearsDelivery = true });
}

void Desk::keepOnly(const QString &id, const QList<QString> &in)
{
    if (!m_job || !isReadable(id))
        return;
    WeddingJob copy = *m_job;
    // Only listed ids are touched. With `id` b and the list a, b, c, b is kept and a and c are
    // excluded; were b not listed, the readable listed photos would all be excluded.
    for (const QString &other : in) {
        if (isReadable(other))
            copy.decisions[other] = other == id ? ManualChoice::keep : ManualChoice::exclude;
    }
    commitEdit(std::move(copy), { .clearsDelivery = true });
}

void Desk::setDeferred(const QSet<QString> &ids, bool value)
{
    if (!m_job)
        return;
    WeddingJob copy = *m_job;
    std::set<QString> deferred = copy.deferredReviews.value_or(std::set<QString>());
    for (const QString &id : ids) {
        if (value)
            deferred.insert(id);
        else
            deferred.erase(id);
    }
    copy.deferredReviews = std::move(deferred);
    commitEdit(std::move(copy), {});
}

void Desk::setRating(int rating, const QSet<QString> &on)
{
    if (!m_job || m_busy || on.isEmpty() || rating < 0 || rating > 5)
        return;
    WeddingJob copy = *m_job;
    std::map<QString, int> ratings = copy.ratings.value_or(std::map<QString, int>());
    std::set<QString> starred = copy.starredIDs.value_or(std::set<QString>());
    for (const QString &id : on) {
        if (!isReadable(id))
            continue;
        // A rating of 0 removes the entry instead of storing 0, and the star is dropped whatever
        // the rating.
        if (rating > 0)
            ratings[id] = rating;
        else
            ratings.erase(id);
        starred.erase(id);
    }
    copy.ratings = std::move(ratings);
    copy.starredIDs = std::move(starred);
    commitEdit(std::move(copy), {});
}

void Desk::setColor(std::optional<FinderColor> color, const QSet<QString> &on)
{
    if (!m_job || m_busy)
        return;
    WeddingJob copy = *m_job;
    std::map<QString, FinderColor> colors = copy.finderColors.value_or(std::map<QString, FinderColor>());
    for (const QString &id : on) {
        if (!isReadable(id))
            continue;
        if (color)
            colors[id] = *color;
        else
            colors.erase(id);
    }
    copy.finderColors = std::move(colors);
    commitEdit(std::move(copy), {});
}

void Desk::undoReviewEdit()
{
    if (m_busy || recentEdits.isEmpty() || !m_job)
        return;
    const ReviewEditSnapshot &last = recentEdits.last();
    if (last.jobID != m_job->id)
        return;
    WeddingJob copy = *m_job;
    // Compared before `restore` changes the copy; afterwards the difference could be gone and the
    // plan would not be proposed again.
    const bool repropose = copy.momentAnchors != last.momentAnchors
        || copy.priorityFaceReferences != last.priorityFaceReferences;
    restore(copy, last);
    commitEdit(std::move(copy), { .undoable = false, .clearsDelivery = true, .repropose = repropose });
    // `last` refers into the list, so its entry goes only after the last use. With `undoable`
    // false, `commitEdit` leaves the list alone, and the entry removed is the one restored.
    recentEdits.removeLast();
}
