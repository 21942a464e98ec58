/*
 * Decides whether a candidate enters the delivery. choose tests it against the counts and
 * exclusions held in the shared EngineState and updates them when it accepts. buildCandidatePool
 * and startChoiceCounts prepare that state, and setUpChoice runs them together with the
 * exclusions, the budget and the moment minimums in the order they depend on. The other functions
 * turn rules and photo traits into the limits and exemptions that choose consults.
 */
#include "selection/Choose.h"
#include "selection/DeliveryBudget.h"
#include "selection/EnginePhases.h"
#include "selection/MomentMinimums.h"
#include "selection/SameAngleExclusion.h"
#include "selection/SimilarFrameExclusion.h"

#include "model/PhotoTraits.h"
#include "model/WeddingMomentVocabulary.h"
#include "selection/SameDeliveryFrame.h"
#include "selection/SubjectPreference.h"

#include <algorithm>
#include <limits>

namespace Selection {

bool keptByDecision(const EngineState &state, const QString &id)
{
    const auto &decisions = state.workingJob.decisions;
    const auto it = decisions.find(id);
    return it != decisions.end() && it->second == ManualChoice::keep;
}

namespace {

// An unset map and a key without an entry both mean no minimum. A minimum of 1 gives no reason for
// extra frames, since a single photo meets it.
template <class Key> bool aboveOne(const std::optional<std::map<Key, int>> &minimums, Key key)
{
    if (!minimums)
        return false;
    const auto it = minimums->find(key);
    return it != minimums->end() && it->second > 1;
}

// A topic, moment or section minimum above one that this photo could help fill.
bool minimumAsksForMore(const EngineState &state, const QString &id)
{
    const Rules &rules = state.rules;
    const QList<Topic> tags = state.tagsByID.value(id);
    if (std::ranges::any_of(tags, [&](Topic tag) { return aboveOne(rules.topicMinimums, tag); }))
        return true;
    for (WeddingMoment moment : state.momentsByID.value(id)) {
        if (aboveOne(rules.momentMinimums, moment))
            return true;
        // A section minimum reaches the photo through its moments: with a minimum of 3 for a
        // section, a photo showing one of that section's moments qualifies.
        for (WeddingSection section : allCases<WeddingSection>())
            if (moments(section).contains(moment) && aboveOne(rules.sectionMinimums, section))
                return true;
    }
    return false;
}

bool eligibleAlternate(const EngineState &state, const QuotaCandidate &candidate, bool fill)
{
    if (fill || candidate.wanted)
        return true;
    if (!state.photosByID.contains(candidate.id))
        return false;
    return minimumAsksForMore(state, candidate.id);
}

bool hasDoubleExposure(const EngineState &state, const QString &id)
{
    return state.tagsByID.value(id).contains(Topic::doubleExposure);
}

// The first delivered photo whose frame the candidate's photo would repeat, with the same moments, the
// same double exposure and (when blur is preferred) the same blur.
const Photo *repeatedFrame(const EngineState &state, const Photo &photo, const QList<WeddingMoment> &moments)
{
    const bool doubleExposure = hasDoubleExposure(state, photo.path);
    const bool compareBlur = state.rules.blur == CreativeMode::prefer;
    for (const Photo &delivered : state.deliveredPhotos) {
        if (!sameDeliveryFrame(photo, delivered))
            continue;
        const QList<WeddingMoment> deliveredMoments = state.momentsByID.value(delivered.path);
        // The test runs one way: the delivered photo may show more moments than the candidate, but
        // one that it lacks makes the candidate worth having. A candidate without moments passes
        // this test, so its frame, double exposure and blur decide.
        if (!std::ranges::all_of(moments, [&](WeddingMoment m) { return deliveredMoments.contains(m); }))
            continue;
        if (hasDoubleExposure(state, delivered.path) != doubleExposure)
            continue;
        if (compareBlur && blurred(photo) != blurred(delivered))
            continue;
        return &delivered;
    }
    return nullptr;
}

// Keeps deliveredPhotos and momentCounts in step. A photo raises the count of each moment it
// carries, so the counts can add up to more than the number of delivered photos.
void deliver(EngineState &state, const Photo &photo)
{
    state.deliveredPhotos.append(photo);
    for (WeddingMoment moment : state.momentsByID.value(photo.path))
        ++state.momentCounts[moment];
}

} // namespace

bool fillsWithSimilar(const Rules &rules)
{
    return rules.fillWithSimilar.value_or(false)
        && (rules.quantity == QuantityMode::target || rules.quantity == QuantityMode::range);
}

bool readableManualKeep(const EngineState &state, const Photo &photo)
{
    return !photo.error && keptByDecision(state, photo.path);
}

void buildCandidatePool(EngineState &state)
{
    const bool fill = fillsWithSimilar(state.rules);
    state.wantedAlternates.clear();
    // Filled whatever the fill rule says, because fixDeliveryBudget counts these alternates and
    // the final fill offers them ahead of the unwanted ones.
    std::ranges::copy_if(
        state.alternateCandidates, std::back_inserter(state.wantedAlternates), &QuotaCandidate::wanted);
    state.candidatePool = state.leadCandidates + state.companionCandidates;
    for (const QuotaCandidate &candidate : std::as_const(state.alternateCandidates))
        if (eligibleAlternate(state, candidate, fill))
            state.candidatePool.append(candidate);
    state.candidateByID.clear();
    for (const QuotaCandidate &candidate : std::as_const(state.candidatePool))
        state.candidateByID.insert(candidate.id, candidate);
}

// Must run before the first choose, which indexes groupCounts by group position: one entry is
// appended per group in job order, even when it is 0.
void startChoiceCounts(EngineState &state)
{
    const WeddingJob &job = state.workingJob;
    state.confirmedKeepCount = 0;
    state.deliveredPhotos.clear();
    state.momentCounts.clear();
    const bool wedding = state.type == ShootingType::wedding;
    for (const Photo &photo : job.photos) {
        if (!readableManualKeep(state, photo))
            continue;
        ++state.confirmedKeepCount;
        if (wedding)
            deliver(state, photo);
    }
    state.groupCounts.clear();
    for (const PhotoGroup &group : job.groups) {
        // A kept id whose photo is unknown still takes a place in its group, though it adds
        // nothing to confirmedKeepCount. A kept but unreadable photo takes none.
        const auto readableKeep = [&](const QString &id) {
            const auto photo = state.photosByID.constFind(id);
            return keptByDecision(state, id) && (photo == state.photosByID.cend() || !photo->error);
        };
        state.groupCounts.append(std::ranges::count_if(group.photos, readableKeep));
    }
    state.chosenIDs.clear();
}

// With budget 10, 4 manual keeps and 6 chosen photos, 4 + 6 >= 10 refuses the next candidate
// before its frame is compared, so no same-frame entry is made for it.
bool choose(EngineState &state, const QuotaCandidate &candidate, qsizetype budget)
{
    if (state.confirmedKeepCount + state.chosenIDs.size() >= budget)
        return false;
    if (state.chosenIDs.contains(candidate.id) || state.angleExcluded.contains(candidate.id)
        || state.sameFrameOf.contains(candidate.id))
        return false;
    if (state.groupCounts.at(candidate.group) >= groupLimit(state, candidate.group))
        return false;
    const auto photo = state.photosByID.constFind(candidate.id);
    // Outside weddings, or for an unknown photo, the candidate is accepted without a frame
    // comparison and leaves nothing in deliveredPhotos.
    if (state.type == ShootingType::wedding && photo != state.photosByID.cend()) {
        const QList<WeddingMoment> moments = state.momentsByID.value(photo->path);
        // Photos wanted for more than one frame of a scene skip the comparison; otherwise a
        // minimum of 3 could stall on frames that look alike.
        if (state.checkSameFrame && !requestsAdditionalFrames(state, photo->path, candidate.group)) {
            if (const Photo *repeated = repeatedFrame(state, *photo, moments)) {
                // The entry outlasts this call: a later pass that offers the same id is refused by
                // the lookup above, without another comparison.
                state.sameFrameOf.insert(photo->path, repeated->path);
                return false;
            }
        }
        deliver(state, *photo);
    }
    state.chosenIDs.insert(candidate.id);
    ++state.groupCounts[candidate.group];
    return true;
}

qsizetype groupLimit(const EngineState &state, qsizetype group)
{
    // An unset burst limit becomes the largest qsizetype, so the minimum below needs no special
    // case. The stricter limit wins: portrait limit 3 with burst limit 2 gives 2.
    const qsizetype burst
        = state.rules.burstLimit ? *state.rules.burstLimit : std::numeric_limits<qsizetype>::max();
    if (!state.portraitGroups.contains(group))
        return burst;
    return std::min<qsizetype>(portraitLimit(state, group).value_or(2), burst);
}

std::optional<int> portraitLimit(const EngineState &state, qsizetype group)
{
    const auto &overrides = state.workingJob.groupPortraitOverrides;
    if (overrides) {
        // Overrides are keyed by the group's id, not its position, so the index must be valid in
        // the job's groups. An override wins even when it is larger than the formal-group limit.
        const auto it = overrides->find(state.workingJob.groups.at(group).id);
        if (it != overrides->end())
            return it->second;
    }
    return state.rules.formalGroupLimit;
}

bool creativeKeep(const EngineState &state, const Photo &photo)
{
    const Rules &rules = state.rules;
    const QList<Topic> tags = state.tagsByID.value(photo.path);
    if (rules.details == DetailMode::more && tags.contains(Topic::still))
        return true;
    if (subjectPreference(tags, rules) == DetailMode::more)
        return true;
    if (tags.contains(Topic::doubleExposure) && rules.doubleExposure == CreativeMode::prefer)
        return true;
    if (state.highlightByID.value(photo.path) == HighlightTreatment::Kind::highKey
        && rules.highKey == CreativeMode::prefer)
        return true;
    if (photo.monochrome && rules.bw == CreativeMode::prefer)
        return true;
    return blurred(photo) && rules.blur == CreativeMode::prefer;
}

bool requestsAdditionalFrames(const EngineState &state, const QString &id, qsizetype group)
{
    const auto photo = state.photosByID.constFind(id);
    if (photo == state.photosByID.cend())
        return false;
    if (state.portraitGroups.contains(group)) {
        // Only a limit actually set to 2 or more counts as a request. The fallback of 2 in
        // groupLimit allows a second photo but does not exempt it from the same-frame test.
        const std::optional<int> limit = portraitLimit(state, group);
        if (limit && *limit >= 2)
            return true;
    }
    return creativeKeep(state, *photo) || minimumAsksForMore(state, id);
}

// The pool first: the natural count of the target reads it; the counts and the target come before the
// first pass that chooses.
void setUpChoice(EngineState &state)
{
    buildCandidatePool(state);
    excludeSameAngles(state);
    excludeSimilarFrames(state);
    startChoiceCounts(state);
    fixDeliveryBudget(state);
    fillMomentMinimums(state);
}

} // namespace Selection
