/*
 * Gives each still unrepresented unit of a wedding a chance at one photo, by offering its
 * candidates to choose() under the budget of the current step. The units are derived into
 * state.ahead first; protectWeddingCoverage then works through the larger line-ups, moment
 * sequences, scenes, passages, small formal line-ups and ceremony compositions. The order matters:
 * the steps share one state, so a photo picked early can cover a later unit and uses up room.
 * Budgets are delivered totals, including what was there before the step, not allowances on top.
 */
#include "selection/WeddingCoverageProtection.h"

#include "grouping/CaptureScenes.h"
#include "grouping/CaptureTimeLabel.h"
#include "model/EnumText.h"
#include "selection/Choose.h"
#include "selection/DeliveryBudget.h"
#include "selection/EnginePhases.h"
#include "selection/SceneSelectionChecks.h"
#include "selection/ShootingTimeline.h"
#include "selection/WeddingCeremonyCoverage.h"
#include "selection/WeddingGroupCoverage.h"

#include <algorithm>
#include <utility>

namespace Selection {

namespace {

const QString lineUpPrefix = QStringLiteral("合影代表 · ");

// The working values of one run of the pass.
struct Coverage {
    // A reference, so that the coverage tests and delivered counts of a later step see the picks
    // of the earlier ones.
    EngineState &state;
    QHash<QString, QuotaCandidate> wantedByID; // the leads and the wanted alternates
    // Upper total for the larger line-ups, moments, scenes and passages; the last two steps
    // measure against the delivery target instead.
    qsizetype ceiling = 0;

    // One delivered or kept photo covers the whole unit, and an empty unit counts as uncovered.
    bool covered(const QList<QString> &ids) const
    {
        return std::ranges::any_of(ids,
            [&](const QString &id) { return state.chosenIDs.contains(id) || keptByDecision(state, id); });
    }

    QString label(const QList<QString> &ids) const
    {
        return CaptureTimeLabel::sequence(ids, state.photosByID);
    }

    // Offers the candidates in their order and records the first one accepted under `reason`.
    void pick(const QList<QuotaCandidate> &candidates, qsizetype budget, const QString &reason)
    {
        // A refused candidate gives way to the next. When all are refused, the unit stays without
        // a representative and no reason is recorded.
        for (const QuotaCandidate &candidate : candidates) {
            if (choose(state, candidate, budget)) {
                state.protectionReasons.insert(candidate.id, reason);
                return;
            }
        }
    }
};

bool hasAny(const QList<QString> &ids, const QHash<QString, QuotaCandidate> &candidates)
{
    return std::ranges::any_of(ids, [&](const QString &id) { return candidates.contains(id); });
}

// One line-up: unless covered, the candidate with the best eyes, then in candidate order.
void protectGroup(Coverage &coverage, const QList<QString> &ids, qsizetype budget)
{
    if (coverage.covered(ids))
        return;
    // Line-ups draw on candidateByID, not on the narrower choice of leads and wanted alternates
    // that the moment, scene and passage steps use.
    const EngineState &state = coverage.state;
    struct Keyed {
        int eyes;
        QuotaCandidate candidate;
    };
    QList<Keyed> keyed;
    for (const QuotaCandidate &candidate : candidatesAmong(ids, state.candidateByID)) {
        const auto photo = state.photosByID.constFind(candidate.id);
        // A candidate whose photo is unknown gets an eye score of 0 instead of being dropped, so
        // it can still be offered.
        keyed.append({ photo == state.photosByID.cend() ? 0 : SceneSelection::eyes(*photo), candidate });
    }
    std::ranges::stable_sort(keyed, [](const Keyed &x, const Keyed &y) {
        if (x.eyes != y.eyes)
            return x.eyes > y.eyes;
        return candidateBefore(x.candidate, y.candidate);
    });
    QList<QuotaCandidate> ordered;
    for (const Keyed &entry : std::as_const(keyed))
        ordered.append(entry.candidate);
    coverage.pick(ordered, budget, lineUpPrefix + coverage.label(ids));
}

// Either source is enough: the moments recorded in the state, or the photo's own hints. An id
// without a photo can only pass by the first.
bool representsMoment(const EngineState &state, const QString &id, WeddingMoment moment)
{
    if (state.momentsByID.value(id).contains(moment))
        return true;
    const auto photo = state.photosByID.constFind(id);
    return photo != state.photosByID.cend() && photo->momentHints && photo->momentHints->contains(moment);
}

void protectMomentSequences(Coverage &coverage)
{
    const EngineState &state = coverage.state;
    for (const WeddingSequenceCoverage &sequence : std::as_const(state.weddingSequences)) {
        if (!sequence.moment)
            continue;
        const WeddingMoment moment = *sequence.moment;
        // Both conditions must hold for the same photo. A delivered frame that doesn't show the
        // moment leaves the sequence open, even though it would cover a scene or passage.
        const bool represented = std::ranges::any_of(sequence.photos, [&](const QString &id) {
            return representsMoment(state, id, moment) && coverage.covered({ id });
        });
        if (represented)
            continue;
        QList<std::pair<bool, QuotaCandidate>> keyed;
        for (const QuotaCandidate &candidate : candidatesAmong(sequence.photos, coverage.wantedByID))
            keyed.append({ representsMoment(state, candidate.id, moment), candidate });
        // Frames that show the moment come first, but the others stay in the list as a fallback
        // when choose() refuses those.
        std::ranges::stable_sort(keyed, [](const auto &x, const auto &y) {
            if (x.first != y.first)
                return x.first;
            return candidateBefore(x.second, y.second);
        });
        QList<QuotaCandidate> ordered;
        for (const auto &entry : std::as_const(keyed))
            ordered.append(entry.second);
        coverage.pick(ordered, coverage.ceiling,
            QStringLiteral("核对") + rawValue(moment) + QStringLiteral("片段 · ")
                + coverage.label(sequence.photos));
    }
}

// Up to `room` of the eligible units, spread over them, each given its best candidate from `candidates`.
void protectSpread(Coverage &coverage, const QList<QList<QString>> &eligible, qsizetype room,
    const QHash<QString, QuotaCandidate> &candidates, qsizetype budget, const QString &prefix)
{
    // The cap is needed because spreadIndices returns nothing when asked for more units than
    // exist: with 3 units and room for 10, all 3 get their turn instead of none.
    const qsizetype n = std::min(eligible.size(), room);
    for (const qsizetype index : spreadIndices(eligible.size(), n)) {
        const QList<QString> &ids = eligible[index];
        coverage.pick(
            inCandidateOrder(candidatesAmong(ids, candidates)), budget, prefix + coverage.label(ids));
    }
}

void protectScenes(Coverage &coverage, const QList<CaptureScene> &scenes)
{
    const EngineState &state = coverage.state;
    const qsizetype d = deliveredCount(state);
    // Scenes may use a third of the room left below the ceiling, rounded up, which leaves the rest
    // to the passages. With a ceiling of 80 and 50 delivered, (30 + 2) / 3 = 10, so the budget is
    // a total of 60.
    const qsizetype budget = d + std::max<qsizetype>(0, (coverage.ceiling - d + 2) / 3);
    QList<QList<QString>> eligible;
    for (const CaptureScene &scene : scenes) {
        // Single-photo scenes are passed over, as are scenes without a wanted candidate; otherwise
        // they would take places in the spread that yield no photo.
        if (scene.photoIDs.size() >= 2 && hasAny(scene.photoIDs, coverage.wantedByID)
            && !coverage.covered(scene.photoIDs))
            eligible.append(scene.photoIDs);
    }
    protectSpread(coverage, eligible, budget - d, coverage.wantedByID, budget, QStringLiteral("场景代表 · "));
}

void protectPassages(Coverage &coverage)
{
    const EngineState &state = coverage.state;
    // Passages get all the room the earlier steps left below the ceiling. Zero or negative room
    // makes the spread empty.
    const qsizetype room = coverage.ceiling - deliveredCount(state);
    QList<QList<QString>> eligible;
    for (const QList<QString> &passage : SceneSelection::timeline(state.workingJob.photos)) {
        if (hasAny(passage, coverage.wantedByID) && !coverage.covered(passage))
            eligible.append(passage);
    }
    protectSpread(
        coverage, eligible, room, coverage.wantedByID, coverage.ceiling, QStringLiteral("拍摄片段代表 · "));
}

void protectCeremonyCompositions(Coverage &coverage, const QList<QList<QString>> &compositions)
{
    const EngineState &state = coverage.state;
    const qsizetype target = state.deliveryTarget;
    const auto open = [&](const QString &id) {
        return state.candidateByID.contains(id) && !state.angleExcluded.contains(id);
    };
    QList<QList<QString>> eligible;
    for (const QList<QString> &composition : compositions) {
        if (std::ranges::any_of(composition, open) && !coverage.covered(composition))
            eligible.append(composition);
    }
    // At most one composition per 25 photos of the target, and no more than are missing from it: a
    // target of 100 with 97 delivered gives min(3, 4) = 3. A target below 25 gives none.
    const qsizetype room = std::min(std::max<qsizetype>(0, target - deliveredCount(state)), target / 25);
    protectSpread(
        coverage, eligible, room, state.candidateByID, target, QStringLiteral("仪式连拍前后构图不同 · "));
}

// An unset minimum leaves the pass on; a minimum of zero or less turns it off.
bool coversWedding(const EngineState &state)
{
    return state.type == ShootingType::wedding
        && !(state.rules.weddingMinimum && *state.rules.weddingMinimum <= 0);
}

} // namespace

QList<QuotaCandidate> candidatesAmong(const QList<QString> &ids, const QHash<QString, QuotaCandidate> &byID)
{
    QList<QuotaCandidate> result;
    for (const QString &id : ids) {
        const auto candidate = byID.constFind(id);
        if (candidate != byID.cend())
            result.append(*candidate);
    }
    return result;
}

QList<qsizetype> spreadIndices(qsizetype count, qsizetype picks)
{
    QList<qsizetype> indices;
    if (picks <= 0 || picks > count)
        return indices;
    // Multiplying before dividing keeps the rounding from adding up: 3 picks of 7 give 7 / 6, 21 /
    // 6 and 35 / 6, so 1, 3 and 5. As picks never exceeds count, no index repeats.
    for (qsizetype k = 0; k < picks; ++k)
        indices.append((2 * k + 1) * count / (2 * picks));
    return indices;
}

void deriveCoverageAhead(EngineState &state)
{
    if (!coversWedding(state))
        return;
    EngineState::Ahead &ahead = state.ahead;
    ahead.weddingSequences = ::weddingSequences(state.workingJob, state.tagsByID);
    ahead.lineUps = WeddingGroupCoverage::sequences(state.workingJob.photos);
    // Must come before the ceremony compositions, which read these scenes.
    ahead.scenes = CaptureScenes::classify(state.workingJob, state.tagsByID, state.pathTopicsByID);
    ahead.ceremonyCompositions
        = WeddingCeremonyCoverage::sequences(state.workingJob.photos, *ahead.scenes, state.tagsByID);
}

void protectWeddingCoverage(EngineState &state)
{
    if (!coversWedding(state))
        return;
    // The scenes stand for the whole set: the other three results are read below without a check,
    // so whoever fills state.ahead must fill all four.
    if (!state.ahead.scenes)
        deriveCoverageAhead(state);
    state.weddingSequences = *state.ahead.weddingSequences;
    state.lineUps = *state.ahead.lineUps;
    Coverage coverage { state, {}, 0 };
    // Alternates are inserted after the leads, so an alternate with the same id replaces the
    // lead's entry.
    for (const QuotaCandidate &candidate : state.leadCandidates + state.wantedAlternates)
        coverage.wantedByID.insert(candidate.id, candidate);
    const qsizetype target = state.deliveryTarget;
    const qsizetype d = deliveredCount(state);
    // Four fifths of the target, raised to what is already delivered and capped by the limit. With
    // a target of 100 the ceiling is 80, or 90 if 90 are delivered, which leaves these steps no
    // room.
    coverage.ceiling = std::min(state.deliveryLimit, std::max(4 * target / 5, d));

    // Line-ups of three or four people posed formally wait for a budget of their own, after the rest.
    QList<QList<QString>> smallFormal;
    QList<QList<QString>> others;
    // The first photo decides for the whole line-up, since a run never mixes small formal line-ups
    // with other group portraits.
    for (const QList<QString> &lineUp : std::as_const(state.lineUps)) {
        const auto first = state.photosByID.constFind(lineUp.first());
        const bool small
            = first != state.photosByID.cend() && WeddingGroupCoverage::smallFormalLineup(*first);
        (small ? smallFormal : others).append(lineUp);
    }
    // A seventh of the target, but at least one photo: with a target of 100 and 60 delivered,
    // min(60 + 14, 80) = 74.
    const qsizetype lineUpBudget = std::min(d + std::max<qsizetype>(1, target / 7), coverage.ceiling);
    for (const QList<QString> &lineUp : std::as_const(others))
        protectGroup(coverage, lineUp, lineUpBudget);

    protectMomentSequences(coverage);
    protectScenes(coverage, *state.ahead.scenes);
    protectPassages(coverage);

    // Counted afresh after the steps above and bounded by the target, so it may pass the ceiling:
    // with a target of 100 and 78 delivered, the total may reach 86.
    const qsizetype smallBudget
        = std::min(deliveredCount(state) + std::max<qsizetype>(1, target / 12), target);
    for (const QList<QString> &lineUp : std::as_const(smallFormal))
        protectGroup(coverage, lineUp, smallBudget);

    protectCeremonyCompositions(coverage, *state.ahead.ceremonyCompositions);
}

} // namespace Selection
