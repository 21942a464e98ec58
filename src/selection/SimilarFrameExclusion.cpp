/*
 * Puts the photographer's readable keeps and the deliverable candidates into one ranked list and
 * asks the cross-group finder which photos repeat an earlier one. Sort keys are computed once per
 * candidate, so the photo map and the eye and detail measures are not consulted again in each
 * comparison. The pass reads the candidate pool, the lead candidates and the same-angle
 * exclusions, so those must be filled before it runs. Its results go back into the shared engine
 * state as `sameFrameOf` and `checkSameFrame`.
 */
#include "selection/SimilarFrameExclusion.h"

#include "grouping/CrossGroupFrames.h"
#include "model/PlainTextOrder.h"
#include "selection/Choose.h"
#include "selection/GroupRanking.h"
#include "selection/SceneSelectionChecks.h"

#include <algorithm>

namespace Selection {

namespace {

// An unset `manualGroupEdits` counts as not edited, so the pass still runs for such a job.
bool runsSimilarGroups(const EngineState &state)
{
    return state.type == ShootingType::wedding && state.rules.maxPerAngle() == 1
        && !state.workingJob.manualGroupEdits.value_or(false);
}

// The burst-group index of every listed id; an id listed in two groups takes the later one, as
// everywhere in the engine.
QHash<QString, int> groupIndex(const QList<PhotoGroup> &groups)
{
    QHash<QString, int> index;
    for (qsizetype g = 0; g < groups.size(); ++g)
        for (const QString &id : groups[g].photos)
            index.insert(id, int(g));
    return index;
}

// What the order compares, computed once per candidate.
struct Keyed {
    // Not owned: it points at the caller's candidate, so the pool must not change while keys are
    // in use.
    const QuotaCandidate *candidate;
    bool lead = false;
    bool photo = false; // the candidate has a photo record; the keys below are read only then
    int priorityEyes = 0;
    int eyes = 0;
    double detail = 0;
};

Keyed keyed(const EngineState &state, const QSet<QString> &leads, const QuotaCandidate &candidate)
{
    Keyed key { .candidate = &candidate, .lead = leads.contains(candidate.id) };
    const auto photo = state.photosByID.constFind(candidate.id);
    // Without a record the quality keys stay 0 and `photo` stays false, which keeps those zeros
    // from being compared as if measured.
    if (photo == state.photosByID.cend())
        return key;
    key.photo = true;
    key.priorityEyes = priorityEyes(state, candidate.id);
    key.eyes = SceneSelection::eyes(*photo);
    key.detail = SceneSelection::subjectDetail(*photo).value_or(photo->sharpness);
    return key;
}

bool keyedBefore(const Rules &rules, const Keyed &a, const Keyed &b)
{
    const QuotaCandidate &x = *a.candidate;
    const QuotaCandidate &y = *b.candidate;
    if (a.lead != b.lead)
        return a.lead;
    if (x.wanted != y.wanted)
        return x.wanted;
    // The first differing key decides. Two non-leads, both wanted, with priority eyes 2 and 1 are
    // settled here, even if the second has far better detail or a higher priority.
    if (a.photo && b.photo) {
        const QualityRules quality = rules.quality();
        if (quality.eyes != QualityMode::ignore) {
            if (a.priorityEyes != b.priorityEyes)
                return a.priorityEyes > b.priorityEyes;
            if (a.eyes != b.eyes)
                return a.eyes > b.eyes;
        }
        if (quality.focus != QualityMode::ignore && rules.blur != CreativeMode::prefer
            && a.detail != b.detail)
            return a.detail > b.detail;
    }
    if (x.priority != y.priority)
        return x.priority > y.priority;
    if (x.group != y.group)
        return x.group < y.group;
    // The id settles full ties, so the order doesn't depend on where candidates stood in the pool.
    return plainTextLess(x.id, y.id);
}

QSet<QString> leadIDs(const EngineState &state)
{
    QSet<QString> leads;
    for (const QuotaCandidate &lead : state.leadCandidates)
        leads.insert(lead.id);
    return leads;
}

} // namespace

bool similarGroupsBefore(const EngineState &state, const QuotaCandidate &x, const QuotaCandidate &y)
{
    const QSet<QString> leads = leadIDs(state);
    return keyedBefore(state.rules, keyed(state, leads, x), keyed(state, leads, y));
}

void excludeSimilarFrames(EngineState &state)
{
    if (!runsSimilarGroups(state))
        return;
    QList<Photo> ranked;
    QSet<QString> manual;
    // Keeps go in first, in job order and unsorted, so they stand ahead of every candidate
    // whatever its quality.
    for (const Photo &photo : std::as_const(state.workingJob.photos)) {
        if (readableManualKeep(state, photo)) {
            ranked.append(photo);
            manual.insert(photo.path);
        }
    }
    const QSet<QString> leads = leadIDs(state);
    QList<Keyed> eligible;
    for (const QuotaCandidate &candidate : std::as_const(state.candidatePool))
        if (!state.angleExcluded.contains(candidate.id)
            && !requestsAdditionalFrames(state, candidate.id, candidate.group))
            eligible.append(keyed(state, leads, candidate));
    std::ranges::stable_sort(
        eligible, [&](const Keyed &a, const Keyed &b) { return keyedBefore(state.rules, a, b); });
    // A candidate without a photo record is dropped here, since the finder works on photos.
    for (const Keyed &key : std::as_const(eligible)) {
        const auto photo = state.photosByID.constFind(key.candidate->id);
        if (photo != state.photosByID.cend())
            ranked.append(*photo);
    }
    state.sameFrameOf = CrossGroupFrames::alternates(
        ranked, groupIndex(state.workingJob.groups), manual, state.momentsByID, state.tagsByID);
    // Set even when no repeats were found, because picks made later still have to be compared.
    state.checkSameFrame = true;
}

} // namespace Selection
