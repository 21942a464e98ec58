/*
 * Filters the job's photos down to undecided, readable alternates and returns copies of them
 * sorted by fill score. Scores are gathered with pointers into the job first, so whole photos are
 * copied only once the order is settled.
 */
#include "selection/FillCandidates.h"

#include "model/PhotoTags.h"
#include "model/PlainTextOrder.h"
#include "model/WeddingJob.h"
#include "model/WeddingMomentVocabulary.h"

#include <algorithm>
#include <utility>

QList<Photo> fillCandidates(
    const WeddingJob &job, std::optional<WeddingMoment> moment, const std::map<QString, Proposal> &proposals)
{
    if (proposals.empty())
        return {};
    QList<std::pair<double, const Photo *>> scored;
    for (const Photo &photo : job.photos) {
        if (photo.error || job.decisions.contains(photo.path))
            continue;
        const auto found = proposals.find(photo.path);
        if (found == proposals.end())
            continue;
        const Proposal &proposal = found->second;
        // The score is tested for presence here because it is dereferenced below; an absent issue
        // list counts as having no issues.
        if (proposal.state != ProposalState::alternate || !proposal.fillScore
            || (proposal.technicalIssues && !proposal.technicalIssues->isEmpty()))
            continue;
        if (moment && !WeddingMoments::confirmed(tags(job, photo)).contains(*moment))
            continue;
        scored.append({ *proposal.fillScore, &photo });
    }
    std::stable_sort(scored.begin(), scored.end(), [](const auto &a, const auto &b) {
        // Only exactly equal scores fall through to the path, which keeps the order independent of
        // the job's photo order.
        if (a.first != b.first)
            return a.first > b.first;
        return plainTextLess(a.second->path, b.second->path);
    });

    QList<Photo> candidates;
    candidates.reserve(scored.size());
    for (const auto &[score, photo] : scored)
        candidates.append(*photo);
    return candidates;
}
