/*
 * Answers what the gallery shows about a photo by combining the job's records with the plan of
 * proposals. For the status, an unreadable photo comes first, then the photographer's decision,
 * then the proposal. The functions only read the job and the plan, and an id without a record gets
 * a defined fallback instead of an error.
 */
#include "model/PhotoStatus.h"

#include "model/PlainTextOrder.h"
#include "model/WeddingJob.h"

#include <QtGlobal>

#include <algorithm>

namespace {

const Proposal *proposalOf(const std::map<QString, Proposal> &plan, const QString &id)
{
    const auto found = plan.find(id);
    return found == plan.end() ? nullptr : &found->second;
}

// The status of `id` once it is known whether its photo is unreadable.
GalleryStatus statusOf(
    const WeddingJob &job, const QString &id, bool unreadable, const std::map<QString, Proposal> &plan)
{
    // This comes before the decisions, so even a photo the photographer chose to keep is excluded
    // while it can't be read.
    if (unreadable)
        return GalleryStatus::exclude;
    if (const auto decision = job.decisions.find(id); decision != job.decisions.end()) {
        switch (decision->second) {
        case ManualChoice::keep:
            return GalleryStatus::keep;
        case ManualChoice::exclude:
            return GalleryStatus::exclude;
        case ManualChoice::review:
            return GalleryStatus::review;
        }
    }
    if (const Proposal *proposal = proposalOf(plan, id)) {
        switch (proposal->state) {
        case ProposalState::keep:
            return GalleryStatus::keep;
        case ProposalState::review:
            return GalleryStatus::review;
        case ProposalState::alternate:
        case ProposalState::technical:
            return GalleryStatus::exclude;
        }
    }
    // With neither a decision nor a proposal, the photo counts as excluded.
    return GalleryStatus::exclude;
}

} // namespace

// Searches the photo list on each call, so a loop over photos is better served by the overload
// taking a Photo. An id that isn't in the list counts as readable and is still looked up in the
// decisions and the plan.
GalleryStatus galleryStatus(const WeddingJob &job, const QString &id, const std::map<QString, Proposal> &plan)
{
    const auto photo = std::find_if(
        job.photos.begin(), job.photos.end(), [&](const Photo &candidate) { return candidate.path == id; });
    return statusOf(job, id, photo != job.photos.end() && photo->error, plan);
}

GalleryStatus galleryStatus(
    const WeddingJob &job, const Photo &photo, const std::map<QString, Proposal> &plan)
{
    return statusOf(job, photo.path, photo.error.has_value(), plan);
}

int rating(const WeddingJob &job, const QString &id)
{
    if (job.ratings) {
        // A stored rating wins over the star, even when it is 0; out-of-range values are clamped,
        // so 7 gives 5 and -2 gives 0.
        if (const auto found = job.ratings->find(id); found != job.ratings->end())
            return std::clamp(found->second, 0, 5);
    }
    return job.starredIDs && job.starredIDs->contains(id) ? 1 : 0;
}

std::optional<FinderColor> colorOf(const WeddingJob &job, const QString &id)
{
    if (!job.finderColors)
        return std::nullopt;
    const auto found = job.finderColors->find(id);
    return found == job.finderColors->end() ? std::nullopt : std::optional(found->second);
}

QList<QString> replacedPhotos(
    const WeddingJob &job, const QString &id, const std::map<QString, Proposal> &plan)
{
    const Proposal *proposal = proposalOf(plan, id);
    const QList<QString> planned
        = proposal ? proposal->replacedIDs.value_or(QList<QString>()) : QList<QString>();
    // Without manual replacements the plan's list goes back as it is, neither sorted nor stripped
    // of duplicates.
    if (!job.manualReplacements || job.manualReplacements->empty())
        return planned;
    QList<QString> replaced;
    // The map leads from a replaced photo to its replacement, so finding all those replaced by
    // `id` takes a scan of the values.
    for (const auto &[replacedID, replacement] : *job.manualReplacements) {
        if (replacement == id)
            replaced.append(replacedID);
    }
    replaced.append(planned);
    std::sort(replaced.begin(), replaced.end(), plainTextLess);
    // unique() drops only neighbours, so it relies on the sort above. Manual a and c with planned
    // b and a sort to a, a, b, c and leave a, b, c.
    replaced.erase(std::unique(replaced.begin(), replaced.end(),
                       [](const QString &a, const QString &b) { return plainTextCompare(a, b) == 0; }),
        replaced.end());
    return replaced;
}

QString origin(const WeddingJob &job, const QString &id, const std::map<QString, Proposal> &plan)
{
    // The first match decides, so the order matters: a decision hides the proposal's reason, and a
    // coverage pick that also replaces photos is labelled as a replacement.
    if (job.decisions.contains(id))
        return QStringLiteral("摄影师决定");
    const Proposal *proposal = proposalOf(plan, id);
    if (!proposal)
        return QStringLiteral("无自动记录");
    if (proposal->replacedIDs && !proposal->replacedIDs->isEmpty())
        return QStringLiteral("替代入选");
    // An unset optional compares unequal to true, so unset and false both go on to the next test.
    if (proposal->coveragePick == true)
        return QStringLiteral("覆盖补位");
    if (!proposal->comparisonReference)
        return QStringLiteral("自动建议");
    return QStringLiteral("对照备选");
}

// True only for an explicit decision. A photo excluded by the plan, or for want of any record,
// gives false here although galleryStatus reports it as excluded.
bool setAsideByPhotographer(const WeddingJob &job, const QString &id)
{
    const auto found = job.decisions.find(id);
    return found != job.decisions.end()
        && (found->second == ManualChoice::exclude || found->second == ManualChoice::review);
}
