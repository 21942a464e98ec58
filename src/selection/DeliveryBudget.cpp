/*
 * Turns the quantity rule into a target and a limit, then spends the places that earlier passes
 * left open. fixDeliveryBudget stores both numbers in the state; fillDeliveryBudget later offers
 * the remaining candidates to choose, class by class, and collects the kept ids. choose applies
 * the target on each offer, so the lists can be offered whole without counting places first.
 */
#include "selection/DeliveryBudget.h"

#include "model/PlainTextOrder.h"
#include "selection/Choose.h"
#include "selection/EnginePhases.h"
#include "selection/PriorityReview.h"

#include <algorithm>
#include <map>
#include <utility>

namespace Selection {

namespace {

// With room for 30 leads the shoot is still cut into 12 stretches, so places beyond the best of
// each stretch go to lower ranks.
constexpr qsizetype mostStretches = 12;

// The leads that could still be chosen, budget and delivered frames aside.
QList<QuotaCandidate> openLeads(const EngineState &state)
{
    // This is a snapshot: accepting one lead can close another, by filling its group or repeating
    // its frame, so choose tests each again.
    QList<QuotaCandidate> open;
    for (const QuotaCandidate &lead : state.leadCandidates) {
        if (state.chosenIDs.contains(lead.id) || state.angleExcluded.contains(lead.id)
            || state.sameFrameOf.contains(lead.id))
            continue;
        if (state.groupCounts.at(lead.group) < groupLimit(state, lead.group))
            open.append(lead);
    }
    return open;
}

void offerAll(EngineState &state, const QList<QuotaCandidate> &candidates)
{
    for (const QuotaCandidate &candidate : candidates)
        choose(state, candidate, state.deliveryTarget);
}

// Gives the leads their places, spread over the shoot when there is less room than leads, then offers
// the companions, the wanted alternates and, when filling with similar frames, the other alternates.
void fillToTarget(EngineState &state)
{
    const QList<QuotaCandidate> leads = openLeads(state);
    // Manual keeps alone can exceed the target, as with 12 keeps against a target of 10; the floor
    // turns that -2 into 0.
    const qsizetype room = std::max<qsizetype>(0, state.deliveryTarget - deliveredCount(state));
    const bool spread = room > 0 && room < leads.size();
    if (!spread && room > 0)
        offerAll(state, leads);
    if (spread) {
        // The second argument is the number of groups and the third the number of stretches. The
        // result holds the same leads reordered, and room is smaller than their number, so
        // first(room) stays in bounds.
        const QList<QuotaCandidate> representatives
            = preferRepresentatives(leads, state.workingJob.groups.size(), std::min(room, mostStretches));
        offerAll(state, representatives.first(room));
        // Representatives can be refused for a full group or a repeated frame, which leaves places
        // open. This walk offers the leads again by priority; those already chosen are simply
        // refused.
        for (const QuotaCandidate &lead : inCandidateOrder(leads)) {
            if (deliveredCount(state) >= state.deliveryTarget)
                break;
            choose(state, lead, state.deliveryTarget);
        }
    }
    offerAll(state, inCandidateOrder(state.companionCandidates));
    offerAll(state, inCandidateOrder(state.wantedAlternates));
    if (fillsWithSimilar(state.rules)) {
        QList<QuotaCandidate> unwanted;
        std::ranges::copy_if(state.alternateCandidates, std::back_inserter(unwanted),
            [](const QuotaCandidate &candidate) { return !candidate.wanted; });
        offerAll(state, inCandidateOrder(unwanted));
    }
}

// The delivered photos: the chosen ones that exist, and the readable manual keeps.
void fixKeptIDs(EngineState &state)
{
    // A chosen id without a photo is dropped here, although deliveredCount still counts it.
    state.keptIDs.clear();
    for (const QString &id : std::as_const(state.chosenIDs))
        if (state.photosByID.contains(id))
            state.keptIDs.insert(id);
    for (const Photo &photo : std::as_const(state.workingJob.photos))
        if (readableManualKeep(state, photo))
            state.keptIDs.insert(photo.path);
}

} // namespace

// With a natural count of 40, a range of 50 to 80 gives target 50 and limit 80, a cap of 25 gives
// 25 and 25, and a cap of 60 gives 40 and 60.
DeliveryBudget deliveryBudget(const Rules &rules, qsizetype naturalCount, qsizetype available)
{
    switch (rules.quantity) {
    case QuantityMode::unlimited:
        return { naturalCount, available };
    case QuantityMode::target:
        return { rules.count, rules.count };
    case QuantityMode::range:
        return { std::min<qsizetype>(rules.upper, std::max<qsizetype>(rules.count, naturalCount)),
            rules.upper };
    case QuantityMode::cap:
        return { std::min<qsizetype>(naturalCount, rules.count), rules.count };
    }
    return { naturalCount, available };
}

// Reads the pool and confirmedKeepCount, so it must follow buildCandidatePool and
// startChoiceCounts. Unwanted alternates are left out of the natural count and enter only through
// the pool size.
void fixDeliveryBudget(EngineState &state)
{
    const qsizetype natural = state.leadCandidates.size() + state.confirmedKeepCount
        + state.companionCandidates.size() + state.wantedAlternates.size();
    const DeliveryBudget budget
        = deliveryBudget(state.rules, natural, state.candidatePool.size() + state.confirmedKeepCount);
    state.deliveryTarget = budget.target;
    state.deliveryLimit = budget.limit;
}

qsizetype deliveredCount(const EngineState &state)
{
    return state.confirmedKeepCount + state.chosenIDs.size();
}

bool candidateBefore(const QuotaCandidate &a, const QuotaCandidate &b)
{
    if (a.priority != b.priority)
        return a.priority > b.priority;
    if (a.group != b.group)
        return a.group < b.group;
    return plainTextLess(a.id, b.id);
}

QList<QuotaCandidate> inCandidateOrder(QList<QuotaCandidate> candidates)
{
    std::ranges::stable_sort(candidates, candidateBefore);
    return candidates;
}

QList<QuotaCandidate> preferRepresentatives(
    const QList<QuotaCandidate> &candidates, qsizetype within, qsizetype groupCount)
{
    const qsizetype stretch = std::max<qsizetype>(1, within);
    std::map<qsizetype, QList<QuotaCandidate>> buckets;
    // With 40 groups (within) and 12 stretches (groupCount), group 3 gives 36 / 40 = 0, group 4
    // gives 48 / 40 = 1 and group 39 gives 468 / 40 = 11.
    for (const QuotaCandidate &candidate : candidates)
        buckets[candidate.group * groupCount / stretch].append(candidate);
    QList<std::pair<qsizetype, QuotaCandidate>> ranked;
    for (auto &[bucket, members] : buckets) {
        const QList<QuotaCandidate> sorted = inCandidateOrder(std::move(members));
        for (qsizetype rank = 0; rank < sorted.size(); ++rank)
            ranked.append({ rank, sorted[rank] });
    }
    // Rank outweighs priority: the second best of a strong stretch comes after the best of a weak
    // one.
    std::ranges::stable_sort(ranked, [](const auto &x, const auto &y) {
        if (x.first != y.first)
            return x.first < y.first;
        return candidateBefore(x.second, y.second);
    });
    QList<QuotaCandidate> result;
    for (const auto &entry : std::as_const(ranked))
        result.append(entry.second);
    return result;
}

// The kept ids are collected after the last choice; a photo chosen later would be missing from
// keptIDs.
void fillDeliveryBudget(EngineState &state)
{
    fillToTarget(state);
    fixKeptIDs(state);
    reviewUncoveredCoverage(state);
}

} // namespace Selection
