/*
 * Limits how many photos of one angle can be delivered by marking the surplus as excluded.
 * excludeSameAngles takes the angle groups, derived ahead or on demand, ranks each group's
 * candidates with sameAngleBefore, and writes those beyond the limit into state.angleExcluded. The
 * stored value is the limit itself, which the proposal writing quotes in its reason. Candidates,
 * local scores and moments must be in the state before this runs.
 */
#include "selection/SameAngleExclusion.h"

#include "grouping/AngleSelection.h"
#include "model/PlainTextOrder.h"
#include "selection/Choose.h"
#include "selection/GroupRanking.h"
#include "selection/SceneSelectionChecks.h"

#include <algorithm>

namespace Selection {

namespace {

bool skipsSameAngles(const EngineState &state)
{
    switch (state.type) {
    case ShootingType::commerce:
    case ShootingType::animal:
    case ShootingType::plant:
        return true;
    default:
        // A limit below 1 switches the exclusion off rather than excluding everything.
        return state.rules.maxPerAngle() < 1;
    }
}

// The groups without the ids that have no photo and without the creative keeps, each group needing two
// ids still.
QList<QList<QString>> withoutCreativeKeeps(const EngineState &state, const QList<QList<QString>> &groups)
{
    QList<QList<QString>> result;
    for (const QList<QString> &group : groups) {
        QList<QString> rest;
        for (const QString &id : group) {
            const auto photo = state.photosByID.constFind(id);
            if (photo != state.photosByID.cend() && !creativeKeep(state, *photo))
                rest.append(id);
        }
        if (rest.size() >= 2)
            result.append(rest);
    }
    return result;
}

// How many photos the group may deliver: the rules' limit, raised, when the rules set none, to the
// group-portrait limit of each people group among its candidates and, at a wedding, to the minimum of
// each of its photos' moments.
int angleLimit(const EngineState &state, const QList<QString> &group)
{
    const Rules &rules = state.rules;
    int limit = rules.maxPerAngle();
    // A limit set in the rules is final. Otherwise the largest claim wins: a default of 2, a
    // portrait limit of 4 and a moment minimum of 3 give 4, so this step doesn't undercut the
    // other two.
    if (rules.sameAngleLimit)
        return limit;
    for (const QString &id : group) {
        const auto candidate = state.candidateByID.constFind(id);
        if (candidate != state.candidateByID.cend() && state.portraitGroups.contains(candidate->group))
            limit = std::max(limit, portraitLimit(state, candidate->group).value_or(0));
    }
    if (state.type == ShootingType::wedding && rules.momentMinimums) {
        for (const QString &id : group)
            for (WeddingMoment moment : state.momentsByID.value(id)) {
                const auto minimum = rules.momentMinimums->find(moment);
                if (minimum != rules.momentMinimums->end())
                    limit = std::max(limit, minimum->second);
            }
    }
    return limit;
}

// Group and id settle what is still equal, so the ranking of tied candidates doesn't depend on
// their input order.
bool groupThenIDBefore(const QuotaCandidate &x, const QuotaCandidate &y)
{
    if (x.group != y.group)
        return x.group < y.group;
    return plainTextLess(x.id, y.id);
}

} // namespace

bool sameAngleBefore(const EngineState &state, const QuotaCandidate &x, const QuotaCandidate &y)
{
    const auto px = state.photosByID.constFind(x.id);
    const auto py = state.photosByID.constFind(y.id);
    if (px == state.photosByID.cend() || py == state.photosByID.cend()) {
        if (x.priority != y.priority)
            return x.priority > y.priority;
        return groupThenIDBefore(x, y);
    }
    // Eyes outrank all that follows, but only between two photos of portrait groups and unless the
    // rules ignore eyes. A wanted photo then ranks behind an unwanted one with a higher eye value.
    if (state.rules.quality().eyes != QualityMode::ignore && state.portraitGroups.contains(x.group)
        && state.portraitGroups.contains(y.group)) {
        const int ex = priorityEyes(state, x.id), ey = priorityEyes(state, y.id);
        if (ex != ey)
            return ex > ey;
        const int sx = SceneSelection::eyes(*px), sy = SceneSelection::eyes(*py);
        if (sx != sy)
            return sx > sy;
    }
    if (x.wanted != y.wanted)
        return x.wanted;
    // A photo without a local score counts as 0 here.
    const double lx = state.localScores.value(x.id), ly = state.localScores.value(y.id);
    if (lx != ly)
        return lx > ly;
    if (x.priority != y.priority)
        return x.priority > y.priority;
    return groupThenIDBefore(x, y);
}

void deriveAnglesAhead(EngineState &state)
{
    if (!skipsSameAngles(state))
        state.ahead.angleGroups = AngleSelection::groups(state.workingJob, state.photosByID, state.tagsByID);
}

void excludeSameAngles(EngineState &state)
{
    if (skipsSameAngles(state))
        return;
    // The guard inside deriveAnglesAhead is the one just passed, so the call is sure to set
    // angleGroups before it is read.
    if (!state.ahead.angleGroups)
        deriveAnglesAhead(state);
    QList<QList<QString>> groups = *state.ahead.angleGroups;
    // Under an explicit limit creative keeps count like other photos. Without one they are taken
    // out first, and a group left with fewer than two ids drops out.
    if (!state.rules.sameAngleLimit)
        groups = withoutCreativeKeeps(state, groups);
    for (const QList<QString> &group : std::as_const(groups)) {
        const auto &decisions = state.workingJob.decisions;
        const auto kept = std::ranges::count_if(group, [&](const QString &id) {
            const auto decision = decisions.find(id);
            return decision != decisions.end() && decision->second == ManualChoice::keep;
        });
        const int limit = angleLimit(state, group);
        QList<QuotaCandidate> ranked;
        for (const QString &id : group) {
            const auto candidate = state.candidateByID.constFind(id);
            if (candidate != state.candidateByID.cend())
                ranked.append(*candidate);
        }
        std::ranges::stable_sort(ranked,
            [&](const QuotaCandidate &x, const QuotaCandidate &y) { return sameAngleBefore(state, x, y); });
        // Manual keeps use up the limit first: a limit of 3 with 1 manual keep leaves room for 2,
        // so candidates from the third on are excluded. More keeps than the limit give room 0
        // instead of a negative start index.
        const qsizetype room = std::max<qsizetype>(0, limit - kept);
        for (qsizetype i = std::min(room, ranked.size()); i < ranked.size(); ++i)
            state.angleExcluded.insert(ranked[i].id, limit);
    }
}

} // namespace Selection
