// Times the per-photo checks of the selection over a whole job, one step at a time: the fault checks,
// the highlight classes, the subjects' eye and detail tests, the portrait comparisons of each photo
// with the next one in capture order, the sharper-neighbour map, the stable background bands, the
// technical triage of each photo against its five nearest frames in capture order, the wedding
// coverage's sequence finders over the whole job, the burst and similar-frame grouping of its photos,
// and the proposal engine's first three phases (setup, priority faces and candid eyes, technical-rule
// routing) with the eye rule set to review, so that every readable photo without a decision is triaged;
// then, on the job under its own rules, the engine's group pass (score, rank and first proposals), the
// candidate pool, the choice counts, the delivery target, the wedding coverage, the preferences (with the
// bride and groom asked for more), the budget fill, the priority review, the writing phase and the whole
// engine; then, under moment, section and topic minimums, the same-angle and similar-frame exclusions,
// the minimums and the whole engine again. Each engine step copies the state the steps before it left;
// `stateCopy` times that copy alone.
// Reads a job document (for example one written by `make-bench-job --shoot`, target make_bench_job) and
// prints, tab-separated, the wall-clock time of one pass of each step over the job, the best of five
// passes after one untimed pass, then the sum:
//
//     selection_steps <job.json>
//     misfireReason	0.90 ms
//     ...
//     all	12.34 ms
//     photos	5000
//     pool	603
//     target	1115
//     delivered	1115
//
// The last three lines are the size of the candidate pool, the delivery target and the photos delivered
// after the fill.
//
// A later step appends its own line to `steps`. Exits 0 after timing, 1 with the error text when the
// document can't be read, 2 on a usage error.

#include "JobBench.h"

#include "grouping/CaptureScenes.h"
#include "model/CaptureOrder.h"
#include "model/EffectiveRules.h"
#include "model/EnumText.h"
#include "model/PhotoTags.h"
#include "selection/Choose.h"
#include "selection/DeliveryBudget.h"
#include "selection/EnginePhases.h"
#include "selection/FaultChecks.h"
#include "selection/Group.h"
#include "selection/HighlightTreatment.h"
#include "selection/MomentMinimums.h"
#include "selection/PortraitTests.h"
#include "selection/PriorityReview.h"
#include "selection/Propose.h"
#include "selection/SameAngleExclusion.h"
#include "selection/SceneSelectionChecks.h"
#include "selection/SharperNeighbors.h"
#include "selection/ShootingTimeline.h"
#include "selection/SimilarFrameExclusion.h"
#include "selection/StableBackgroundBands.h"
#include "selection/TechnicalTriage.h"
#include "selection/WeddingCeremonyCoverage.h"
#include "selection/WeddingGroupCoverage.h"
#include "selection/WeddingSequences.h"

#include <QCoreApplication>
#include <QHash>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

namespace {

struct Step {
    const char *name;
    std::function<qsizetype()> pass;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const std::optional<QString> jobFile = benchJobArgument(QStringLiteral("selection_steps"));
    if (!jobFile)
        return CommandLine::usageStatus;
    const std::optional<WeddingJob> read = readBenchJob(*jobFile);
    if (!read)
        return 1;
    const WeddingJob &job = *read;
    const QList<Photo> &photos = job.photos;
    const Rules rules = effectiveRules(job);
    const ShootingType shootingType = type(job);
    QList<QList<Topic>> tagLists;
    QHash<QString, QList<Topic>> tagsByID;
    for (const Photo &photo : photos) {
        tagLists.append(tags(job, photo));
        tagsByID.insert(photo.path, tagLists.back());
    }
    const QList<CaptureScene> scenes = CaptureScenes::classify(job);

    // Each photo with the one after it in capture order, and the seconds between them.
    QHash<QString, const Photo *> byID;
    for (const Photo &photo : photos)
        byID.insert(photo.path, &photo);
    const QList<QString> order = orderedIDs(job);
    std::vector<std::pair<const Photo *, const Photo *>> neighbours;
    for (qsizetype i = 1; i < order.size(); ++i)
        neighbours.emplace_back(byID.value(order[i - 1]), byID.value(order[i]));
    const auto seconds = [](const Photo &a, const Photo &b) {
        return a.captured && b.captured ? *b.captured - *a.captured : 0.0;
    };

    const auto perPhoto = [&](auto check) {
        return [&photos, check] {
            qsizetype found = 0;
            for (const Photo &photo : photos)
                found += check(photo);
            return found;
        };
    };
    const auto perPair = [&](auto check) {
        return [&neighbours, check] {
            qsizetype found = 0;
            for (const auto &[a, b] : neighbours)
                found += check(*a, *b);
            return found;
        };
    };

    // What the triage is handed per photo: its five nearest frames in capture order as candidates, its
    // highlight class and its sharper neighbour, computed before the timing.
    QHash<QString, Photo> photosByID;
    for (const Photo &photo : photos)
        photosByID.insert(photo.path, photo);
    const QHash<QString, QString> sharper = Selection::sharperNeighbors(job, rules, photosByID, tagsByID);
    struct Triaged {
        const Photo *photo;
        QList<Photo> candidates;
        HighlightTreatment::Kind highlight;
        std::optional<QString> sharperNeighbor;
        QList<Topic> tags;
    };
    std::vector<Triaged> triaged;
    for (qsizetype i = 0; i < order.size(); ++i) {
        const Photo *photo = byID.value(order[i]);
        Triaged entry { photo, {}, HighlightTreatment::classify(*photo, rules), {},
            tagsByID.value(photo->path) };
        for (qsizetype step = 1; entry.candidates.size() < 5 && step < order.size(); ++step)
            for (const qsizetype at : { i - step, i + step })
                if (at >= 0 && at < order.size() && entry.candidates.size() < 5)
                    entry.candidates.append(*byID.value(order[at]));
        if (sharper.contains(photo->path))
            entry.sharperNeighbor = sharper.value(photo->path);
        triaged.push_back(std::move(entry));
    }

    // The engine's phases each start from the state the phases before them left.
    WeddingJob routedJob = job;
    routedJob.rules.technicalRules = QualityRules { .eyes = QualityMode::review };
    const Selection::EngineState setUpState = Selection::setUp(routedJob);
    Selection::EngineState matchedState = setUpState;
    Selection::matchPriorityFaces(matchedState);
    // The later phases on the job as it stands, so that its photos compete for the budget.
    Selection::EngineState routedState = Selection::setUp(job);
    Selection::matchPriorityFaces(routedState);
    Selection::routeTechnicalRules(routedState);
    Selection::EngineState rankedState = routedState;
    Selection::scoreAndRank(rankedState);
    Selection::EngineState pooledState = rankedState;
    Selection::buildCandidatePool(pooledState);
    Selection::EngineState countedState = pooledState;
    Selection::startChoiceCounts(countedState);
    Selection::EngineState budgetedState = countedState;
    Selection::fixDeliveryBudget(budgetedState);
    Selection::EngineState minimumsState = budgetedState;
    Selection::fillSectionAndTopicMinimums(minimumsState);
    Selection::EngineState coveredState = minimumsState;
    Selection::protectWeddingCoverage(coveredState);
    coveredState.rules.subjectPreferences = std::map<Topic, DetailMode> { { Topic::bride, DetailMode::more },
        { Topic::groom, DetailMode::more } };
    Selection::EngineState preferredState = coveredState;
    Selection::applyPreferences(preferredState);
    // The state the writing phase starts from: every phase before it run once.
    Selection::EngineState filledState = preferredState;
    Selection::fillDeliveryBudget(filledState);
    const auto after = [](const Selection::EngineState &from, auto step) {
        return [&from, step] {
            Selection::EngineState state = from;
            return step(state);
        };
    };

    // The exclusions and minimums, on the job asking for three photos of every moment, thirty of the
    // ceremony and forty of the bride; each starts from the state the steps before it left.
    WeddingJob quotaJob = job;
    quotaJob.rules.momentMinimums.emplace();
    for (WeddingMoment moment : allCases<WeddingMoment>())
        quotaJob.rules.momentMinimums->insert_or_assign(moment, 3);
    quotaJob.rules.sectionMinimums = std::map<WeddingSection, int> { { WeddingSection::ceremony, 30 } };
    quotaJob.rules.topicMinimums = std::map<Topic, int> { { Topic::bride, 40 } };
    Selection::EngineState pooled = Selection::setUp(quotaJob);
    Selection::matchPriorityFaces(pooled);
    Selection::routeTechnicalRules(pooled);
    Selection::scoreAndRank(pooled);
    Selection::buildCandidatePool(pooled);
    Selection::EngineState angled = pooled;
    Selection::excludeSameAngles(angled);
    Selection::EngineState counted = angled;
    Selection::excludeSimilarFrames(counted);
    Selection::startChoiceCounts(counted);
    Selection::fixDeliveryBudget(counted);
    Selection::EngineState momentsFilled = counted;
    Selection::fillMomentMinimums(momentsFilled);

    const std::vector<Step> steps {
        { "misfireReason",
            [&] {
                qsizetype found = 0;
                for (qsizetype i = 0; i < photos.size(); ++i)
                    found
                        += Selection::misfireReason(photos[i], shootingType, tagLists[i], rules).has_value();
                return found;
            } },
        { "closedSubjectEyes",
            perPhoto([](const Photo &p) { return Selection::closedSubjectEyes(p).size(); }) },
        { "softMainFace", perPhoto([](const Photo &p) { return qsizetype(Selection::softMainFace(p)); }) },
        { "meaningfulBand",
            perPhoto([](const Photo &p) { return qsizetype(Selection::meaningfulBand(p).has_value()); }) },
        { "flashReplacement", perPair([](const Photo &a, const Photo &b) {
             return qsizetype(Selection::flashReplacement(a, b));
         }) },
        { "closeInTime",
            perPair([](const Photo &a, const Photo &b) { return qsizetype(Selection::closeInTime(a, b)); }) },
        { "classify", perPhoto([&rules](const Photo &p) {
             return qsizetype(HighlightTreatment::classify(p, rules));
         }) },
        { "eyes", perPhoto([](const Photo &p) { return qsizetype(SceneSelection::eyes(p)); }) },
        { "eyeSummary", perPhoto([](const Photo &p) { return SceneSelection::eyeSummary(p).size(); }) },
        { "subjectDetail", perPhoto([](const Photo &p) {
             return qsizetype(SceneSelection::subjectDetail(p).has_value());
         }) },
        { "primaryAnimals",
            perPhoto([](const Photo &p) { return SceneSelection::primaryAnimals(p).size(); }) },
        { "distinctPortrait", perPair([](const Photo &a, const Photo &b) {
             return qsizetype(SceneSelection::distinctPortrait(a, b));
         }) },
        { "portraitMatch", perPair([&seconds](const Photo &a, const Photo &b) {
             return qsizetype(SceneSelection::portraitMatch(a, b, seconds(a, b)));
         }) },
        { "sharperNeighbors",
            [&] { return Selection::sharperNeighbors(job, rules, photosByID, tagsByID).size(); } },
        { "stableBackgroundBands", [&] { return Selection::stableBackgroundBands(job).size(); } },
        { "triage",
            [&] {
                qsizetype found = 0;
                for (const Triaged &t : triaged)
                    found += Selection::triage(
                        *t.photo, t.candidates, job, rules, t.tags, t.highlight, t.sharperNeighbor, {}, false)
                                 .reasons.size();
                return found;
            } },
        { "timeline", [&] { return SceneSelection::timeline(photos).size(); } },
        { "weddingSequences", [&] { return weddingSequences(job).size(); } },
        { "lineupSequences", [&] { return WeddingGroupCoverage::sequences(photos).size(); } },
        { "ceremonySequences",
            [&] { return WeddingCeremonyCoverage::sequences(photos, scenes, tagsByID).size(); } },
        { "group", [&] { return Selection::group(photos, shootingType).size(); } },
        { "engineSetup", [&] { return Selection::setUp(routedJob).photosByID.size(); } },
        { "priorityFaces",
            [&] {
                Selection::EngineState state = setUpState;
                Selection::matchPriorityFaces(state);
                return state.candidEyeIDs.size();
            } },
        { "technicalRouting",
            [&] {
                Selection::EngineState state = matchedState;
                Selection::routeTechnicalRules(state);
                return qsizetype(state.technicalRuleProposals.size());
            } },
        { "stateCopy",
            after(budgetedState, [](Selection::EngineState &state) { return state.photosByID.size(); }) },
        { "groupPass",
            after(routedState,
                [](Selection::EngineState &state) {
                    Selection::scoreAndRank(state);
                    return qsizetype(state.proposals.size());
                }) },
        { "candidatePool",
            after(rankedState,
                [](Selection::EngineState &state) {
                    Selection::buildCandidatePool(state);
                    return state.candidatePool.size();
                }) },
        { "choiceCounts",
            after(pooledState,
                [](Selection::EngineState &state) {
                    Selection::startChoiceCounts(state);
                    return state.confirmedKeepCount;
                }) },
        { "deliveryTarget",
            after(countedState,
                [](Selection::EngineState &state) {
                    Selection::fixDeliveryBudget(state);
                    return state.deliveryTarget;
                }) },
        { "weddingCoverage",
            after(minimumsState,
                [](Selection::EngineState &state) {
                    Selection::protectWeddingCoverage(state);
                    return state.protectionReasons.size();
                }) },
        { "preferences",
            after(coveredState,
                [](Selection::EngineState &state) {
                    Selection::applyPreferences(state);
                    return state.protectionReasons.size();
                }) },
        { "fill",
            after(preferredState,
                [](Selection::EngineState &state) {
                    Selection::fillDeliveryBudget(state);
                    return state.keptIDs.size();
                }) },
        { "priorityReview",
            after(filledState,
                [](Selection::EngineState &state) {
                    Selection::reviewUncoveredCoverage(state);
                    return qsizetype(state.proposals.size());
                }) },
        { "writing",
            after(filledState,
                [](Selection::EngineState &state) {
                    return qsizetype(Selection::writeProposals(state).size());
                }) },
        { "propose", [&] { return qsizetype(Selection::propose(job).size()); } },
        { "sameAngle",
            [&] {
                Selection::EngineState state = pooled;
                Selection::excludeSameAngles(state);
                return state.angleExcluded.size();
            } },
        { "similarFrames",
            [&] {
                Selection::EngineState state = angled;
                Selection::excludeSimilarFrames(state);
                return state.sameFrameOf.size();
            } },
        { "momentMinimums",
            [&] {
                Selection::EngineState state = counted;
                Selection::fillMomentMinimums(state);
                return state.momentPicks.size();
            } },
        { "sectionAndTopicMinimums",
            [&] {
                Selection::EngineState state = momentsFilled;
                Selection::fillSectionAndTopicMinimums(state);
                return state.protectionReasons.size();
            } },
        { "proposeWithMinimums", [&] { return qsizetype(Selection::propose(quotaJob).size()); } },
    };

    qsizetype sink = 0;
    double all = 0;
    for (const Step &step : steps) {
        const double ms = bestMs(step.pass, sink);
        all += ms;
        std::printf("%s\t%.2f ms\n", step.name, ms);
    }
    std::printf("all\t%.2f ms\n", all);
    std::printf("photos\t%lld\n", static_cast<long long>(photos.size()));
    Selection::EngineState filled = budgetedState;
    Selection::fillDeliveryBudget(filled);
    std::printf("pool\t%lld\ntarget\t%lld\ndelivered\t%lld\n",
        static_cast<long long>(filled.candidatePool.size()), static_cast<long long>(filled.deliveryTarget),
        static_cast<long long>(Selection::deliveredCount(filled)));
    return sink < 0 ? 1 : 0;
}
