/*
 * Settles the photos still waiting for review once the delivered ones are known.
 * settleReplacedReviews first turns those with a delivered replacement into alternates, and only
 * the photos it returns can be marked. For weddings the marking then goes through moments,
 * line-ups and sequences in that order, sharing one set of marked ids so that a later line-up or
 * sequence holding a marked photo is passed over.
 */
#include "selection/PriorityReview.h"

#include "model/EnumText.h"
#include "model/PhotoNames.h"
#include "selection/WeddingCoverageProtection.h"

#include <algorithm>

namespace Selection {

namespace {

const QString fragmentSeparator = QStringLiteral(" · ");
const QString priorityPrefix = QStringLiteral("优先复核 · ");

// Turns the review photos whose first delivered replacement has a record into alternates of it; returns
// the others, in their order.
QList<QuotaCandidate> settleReplacedReviews(EngineState &state)
{
    QList<QuotaCandidate> open;
    for (const QuotaCandidate &candidate : std::as_const(state.reviewCandidates)) {
        const QList<QString> replacements = state.reviewReplacements.value(candidate.id);
        const auto delivered = std::ranges::find_if(
            replacements, [&](const QString &id) { return state.keptIDs.contains(id); });
        // Only the first delivered replacement is looked up: if it has no photo record the review
        // stays open, even when a later replacement is delivered too.
        const auto photo = delivered == replacements.end() ? state.photosByID.cend()
                                                           : state.photosByID.constFind(*delivered);
        if (photo == state.photosByID.cend()) {
            open.append(candidate);
            continue;
        }
        state.proposals.insert_or_assign(candidate.id,
            Proposal { .state = ProposalState::alternate,
                .reason = candidate.keepReason + fragmentSeparator + QStringLiteral("已保留同组替代帧 ")
                    + filename(*photo),
                .comparisonReference = photo->path });
    }
    return open;
}

bool requested(const Rules &rules, WeddingMoment moment)
{
    // A moment's own minimum decides alone, so 0 switches that moment off. Without an entry the
    // general wedding minimum counts, and if that is absent too the moment is requested.
    if (rules.momentMinimums) {
        const auto entry = rules.momentMinimums->find(moment);
        if (entry != rules.momentMinimums->end())
            return entry->second > 0;
    }
    return !rules.weddingMinimum || *rules.weddingMinimum >= 1;
}

// The marking of priority reviews among the open review photos.
struct Marking {
    EngineState &state;
    QHash<QString, QuotaCandidate> openByID;
    QSet<QString> marked;

    // The best of the candidates (highest priority, the first on ties), marked with its notes after `what`.
    void markBest(const QList<QuotaCandidate> &candidates, const QString &what)
    {
        if (candidates.isEmpty())
            return;
        const QuotaCandidate *best = &candidates.first();
        for (const QuotaCandidate &candidate : candidates)
            if (candidate.priority > best->priority)
                best = &candidate;
        // The id is recorded for settled to see. The proposal is replaced whole, so a photo that
        // is best for two moments carries the reason of the later one.
        marked.insert(best->id);
        state.proposals.insert_or_assign(best->id,
            Proposal { .state = ProposalState::review,
                .reason = priorityPrefix + what + fragmentSeparator + best->keepReason });
    }

    // Whether a unit is left alone: one of its photos is delivered, already marked, or sent to review by
    // the photographer.
    bool settled(const QList<QString> &ids) const
    {
        return std::ranges::any_of(ids, [&](const QString &id) {
            if (state.keptIDs.contains(id) || marked.contains(id))
                return true;
            const auto decision = state.workingJob.decisions.find(id);
            return decision != state.workingJob.decisions.end() && decision->second == ManualChoice::review;
        });
    }
};

void markPriorityReviews(EngineState &state, const QList<QuotaCandidate> &open)
{
    Marking marking { state, {}, {} };
    for (const QuotaCandidate &candidate : open)
        marking.openByID.insert(candidate.id, candidate);

    for (const WeddingMoment moment : allCases<WeddingMoment>()) {
        // The count of delivered photos decides here rather than settled, so a photo marked for
        // one moment doesn't stop another moment from getting its own mark.
        const auto delivered = state.momentCounts.find(moment);
        if (!requested(state.rules, moment)
            || (delivered != state.momentCounts.end() && delivered->second > 0))
            continue;
        QList<QuotaCandidate> showing;
        std::ranges::copy_if(open, std::back_inserter(showing), [&](const QuotaCandidate &candidate) {
            return state.momentsByID.value(candidate.id).contains(moment);
        });
        marking.markBest(showing, rawValue(moment) + QStringLiteral("缺少可靠交付照"));
    }
    for (const QList<QString> &lineUp : std::as_const(state.lineUps)) {
        if (!marking.settled(lineUp))
            marking.markBest(
                candidatesAmong(lineUp, marking.openByID), QStringLiteral("独立合影缺少可靠交付照"));
    }
    // Sequences without a moment are skipped, as the reason needs its name. Because they come
    // last, a sequence whose photo was already marked for a moment or line-up adds no second mark.
    for (const WeddingSequenceCoverage &sequence : std::as_const(state.weddingSequences)) {
        if (sequence.moment && !marking.settled(sequence.photos))
            marking.markBest(candidatesAmong(sequence.photos, marking.openByID),
                QStringLiteral("核对") + rawValue(*sequence.moment) + QStringLiteral("片段"));
    }
}

} // namespace

void reviewUncoveredCoverage(EngineState &state)
{
    // Replacements are settled for every shooting type; only the priority marks are limited to
    // weddings.
    const QList<QuotaCandidate> open = settleReplacedReviews(state);
    if (state.type == ShootingType::wedding)
        markPriorityReviews(state, open);
}

} // namespace Selection
