/*
 * Hands pool candidates to `choose` in rounds until the moments reach their minimums, their lists
 * run out or the delivery limit is met. Candidates are first sorted into one list per moment; in
 * each round a moment that is still short walks its own list until one pick succeeds. Counts are
 * read from the state at each moment's turn, so any change `choose` makes to them takes effect
 * within the same round.
 */
#include "selection/MomentMinimums.h"

#include "model/EnumText.h"
#include "selection/Choose.h"
#include "selection/DeliveryBudget.h"

#include <algorithm>

namespace Selection {

namespace {

int countOf(const EngineState &state, WeddingMoment moment)
{
    const auto count = state.momentCounts.find(moment);
    return count == state.momentCounts.end() ? 0 : count->second;
}

// The candidate's moments still short of their minimums; a moment listed twice counts twice.
int openMoments(const EngineState &state, const QString &id)
{
    const QList<WeddingMoment> moments = state.momentsByID.value(id);
    return int(std::ranges::count_if(
        moments, [&](WeddingMoment m) { return countOf(state, m) < state.rules.minimum(m); }));
}

// Each moment's pool candidates, most moments still short first, then in candidate order.
void sortCandidatesByMoment(EngineState &state)
{
    state.candidatesByMoment.clear();
    // Open moments are counted once per candidate before sorting, which keeps the comparison
    // consistent; picks made later don't reorder the lists.
    QHash<QString, int> open;
    for (const QuotaCandidate &candidate : std::as_const(state.candidatePool)) {
        open.insert(candidate.id, openMoments(state, candidate.id));
        for (WeddingMoment moment : state.momentsByID.value(candidate.id))
            state.candidatesByMoment[moment].append(candidate);
    }
    for (auto &[moment, candidates] : state.candidatesByMoment)
        std::ranges::stable_sort(candidates, [&](const QuotaCandidate &x, const QuotaCandidate &y) {
            const int ox = open.value(x.id), oy = open.value(y.id);
            if (ox != oy)
                return ox > oy;
            return candidateBefore(x, y);
        });
}

} // namespace

void fillMomentMinimums(EngineState &state)
{
    state.momentPicks.clear();
    if (state.type != ShootingType::wedding)
        return;
    sortCandidatesByMoment(state);
    QList<WeddingMoment> moments;
    int levels = 0;
    for (WeddingMoment moment : allCases<WeddingMoment>()) {
        const int minimum = state.rules.minimum(moment);
        // Leaving out moments without candidates is what allows the `at` calls below.
        if (state.candidatesByMoment.contains(moment) && minimum >= 1) {
            moments.append(moment);
            levels = std::max(levels, minimum);
        }
    }
    std::map<WeddingMoment, qsizetype> cursors;
    // With minimums of 3 and 1, `levels` is 3: level 0 can serve both moments, levels 1 and 2 only
    // the first.
    for (int level = 0; level < levels; ++level) {
        // Past this point no moment could be served again: every list still wanted has been walked.
        const bool open = std::ranges::any_of(moments, [&](WeddingMoment m) {
            return level < state.rules.minimum(m) && cursors[m] < state.candidatesByMoment.at(m).size();
        });
        if (!open)
            break;
        for (WeddingMoment moment : std::as_const(moments)) {
            // A moment that already has 2 photos sits out levels 0 and 1 and is next served at
            // level 2, if its minimum is at least 3.
            if (countOf(state, moment) > level || level >= state.rules.minimum(moment))
                continue;
            // The limit is shared by all moments, so reaching it ends the whole pass; the picks
            // recorded so far stay.
            if (deliveredCount(state) >= state.deliveryLimit)
                return;
            const QList<QuotaCandidate> &candidates = state.candidatesByMoment.at(moment);
            qsizetype &cursor = cursors[moment];
            while (cursor < candidates.size()) {
                // The cursor moves on before `choose` answers, so neither a refused nor a chosen
                // candidate is offered to this moment again.
                const QuotaCandidate &candidate = candidates[cursor++];
                if (choose(state, candidate, state.deliveryLimit)) {
                    state.momentPicks.insert(candidate.id, moment);
                    break;
                }
            }
        }
    }
}

} // namespace Selection
