/*
 * Checks how many photos are to be delivered and how the fill spends those places. The first tests
 * work out target and limit from the quantity rules and from the sizes of the candidate lists. The
 * next ones order leads by stretches of the shoot and run the fill on small hand-made states,
 * where target, limit and priorities are known. The last runs the passes from setup to fill on a
 * larger wedding and checks bounds and repeatability instead of an exact choice.
 */
#include "../grouping/SimilarityFixtures.h"

#include "selection/Choose.h"
#include "selection/DeliveryBudget.h"
#include "selection/EnginePhases.h"

#include <QHashSeed>

#include <gtest/gtest.h>

#include <set>

namespace {

using Fixtures::shot;
using Selection::EngineState;
using Selection::QuotaCandidate;

// The target is how many photos to aim for, the limit how many are allowed. Unlimited takes the
// natural count, target takes `count` for both, range holds the natural count between `count` and
// `upper`, and cap takes the smaller of natural count and `count`.
TEST(DeliveryBudget, TargetAndLimitFollowTheQuantity)
{
    struct Case {
        QuantityMode quantity;
        // `upper` matters to the range only; the other rows carry 650 to show that it doesn't leak
        // into their results.
        int count, upper;
        qsizetype natural;
        Selection::DeliveryBudget expected;
    };
    const Case cases[] = {
        { QuantityMode::unlimited, 600, 650, 40 + 10 + 5 + 20, { 75, 210 } },
        { QuantityMode::target, 50, 650, 75, { 50, 50 } },
        { QuantityMode::target, 50, 650, 20, { 50, 50 } },
        { QuantityMode::range, 300, 400, 250, { 300, 400 } },
        { QuantityMode::range, 300, 400, 350, { 350, 400 } },
        { QuantityMode::range, 300, 400, 500, { 400, 400 } },
        { QuantityMode::cap, 100, 650, 80, { 80, 100 } },
        { QuantityMode::cap, 100, 650, 120, { 100, 100 } },
    };
    // The last argument is what could be delivered at all, 200 in the pool and 10 keeps. It shows
    // only in the unlimited row, as the limit of 210.
    for (const Case &c : cases) {
        Rules rules;
        rules.quantity = c.quantity;
        rules.count = c.count;
        rules.upper = c.upper;
        EXPECT_EQ(Selection::deliveryBudget(rules, c.natural, 200 + 10), c.expected)
            << rawValue(c.quantity).toStdString() << " " << c.natural;
    }
}

// The natural count is 40 + 10 + 5 + 20 = 75, and the limit is the pool of 200 plus the 10 keeps.
// The rules are left at their defaults, which give the same result as the unlimited quantity.
TEST(DeliveryBudget, TheNaturalCountCountsLeadsKeepsCompanionsAndWantedAlternates)
{
    EngineState state;
    state.confirmedKeepCount = 10;
    // One candidate repeated is enough, because list sizes are added up and ids aren't compared.
    const QuotaCandidate plain { .id = QStringLiteral("x") };
    state.leadCandidates = QList<QuotaCandidate>(40, plain);
    state.companionCandidates = QList<QuotaCandidate>(5, plain);
    state.wantedAlternates = QList<QuotaCandidate>(20, plain);
    state.candidatePool = QList<QuotaCandidate>(200, plain);
    Selection::fixDeliveryBudget(state);
    EXPECT_EQ(state.deliveryTarget, 75);
    EXPECT_EQ(state.deliveryLimit, 210);
}

// The number is padded to three digits, so that the order of the ids agrees with the order of the
// groups.
QuotaCandidate lead(qsizetype group, double priority)
{
    return QuotaCandidate { .id = QStringLiteral("g%1.jpg").arg(group, 3, 10, QLatin1Char('0')),
        .group = group,
        .priority = priority };
}

// Leads are reordered in rounds: the best of every stretch by priority, then the second bests, and
// so on. Taking them from the front therefore covers the whole shoot first, and no lead is lost.
TEST(DeliveryBudget, RepresentativesGiveEveryStretchItsBestLeadFirst)
{
    // 40 groups in 5 stretches of 8; the fourth stretch (groups 24 to 31) has no lead.
    const QList<QuotaCandidate> leads = { lead(0, 5), lead(3, 9), lead(8, 1), lead(16, 4), lead(20, 8),
        lead(33, 2), lead(35, 7), lead(39, 3) };
    // Group g falls into stretch g x 5 / 40, rounded down: group 20 gives 2 and group 33 gives 4.
    // An empty stretch simply has no part in a round.
    QList<QString> order;
    for (const QuotaCandidate &c : Selection::preferRepresentatives(leads, 40, 5))
        order.append(c.id);
    // Bests by priority (3, 20, 35, 8), then the best second: 0 (5) before 16 (4) and 39 (3).
    EXPECT_EQ(order.first(5),
        (QList<QString> { QStringLiteral("g003.jpg"), QStringLiteral("g020.jpg"), QStringLiteral("g035.jpg"),
            QStringLiteral("g008.jpg"), QStringLiteral("g000.jpg") }));
    EXPECT_EQ(order.size(), leads.size());

    // A room of 30 among 100 leads: 12 stretches, every one with at least 8 leads.
    QList<QuotaCandidate> many;
    // 37 and 100 have no common factor, so the 100 priorities are all different and no tie has to
    // be broken.
    for (qsizetype g = 0; g < 100; ++g)
        many.append(lead(g, double((g * 37) % 100)));
    const QList<QuotaCandidate> spread = Selection::preferRepresentatives(many, 100, 12);
    // Counts how many different stretches the places from `from` up to, not including, `to` come
    // from. 12 for 12 places means that no stretch comes twice.
    const auto stretchesOf = [&](qsizetype from, qsizetype to) {
        std::set<qsizetype> stretches;
        for (qsizetype i = from; i < to; ++i)
            stretches.insert(spread[i].group * 12 / 100);
        return stretches.size();
    };
    EXPECT_EQ(stretchesOf(0, 12), 12u) << "the 12 bests";
    EXPECT_EQ(stretchesOf(12, 24), 12u) << "then 12 second bests";
    EXPECT_EQ(stretchesOf(24, 30), 6u) << "then 6 third bests";
    // Within the round of bests the higher priority comes first, so a shorter room would still get
    // the strongest of them.
    for (qsizetype i = 1; i < 12; ++i)
        EXPECT_GE(spread[i - 1].priority, spread[i].priority);
}

// A job of one photo per group (no two of them the same frame unless placed so), with hand-made
// candidates, ready for the fill.
struct FillRun {
    // May be changed by a test until `state` is called; each state is made from the job as it is
    // at that moment.
    WeddingJob job;

    FillRun(qsizetype groups)
    {
        // Each photo has its own folder and lies 100 seconds from the next, so that neighbours
        // aren't mistaken for repeats. Photo g is in group g, which `id` and `candidate` depend
        // on.
        for (qsizetype g = 0; g < groups; ++g) {
            const QString path = QStringLiteral("f%1/g%2.jpg").arg(g).arg(g, 3, 10, QLatin1Char('0'));
            job.photos.append(shot(path, 100.0 * g));
            job.groups.append(PhotoGroup { .photos = { path } });
        }
    }
    QString id(qsizetype g) const { return job.photos[g].path; }

    EngineState state(qsizetype target, const QList<QuotaCandidate> &leads,
        const QList<QuotaCandidate> &alternates = {}) const
    {
        // Pool and counts follow the hand-made lists in the order the fill needs. Target and limit
        // are set last and equal, so the fill has exactly `target` places, manual keeps included.
        EngineState state = Selection::setUp(job);
        state.leadCandidates = leads;
        state.alternateCandidates = alternates;
        Selection::buildCandidatePool(state);
        Selection::startChoiceCounts(state);
        state.deliveryTarget = target;
        state.deliveryLimit = target;
        return state;
    }
    QuotaCandidate candidate(qsizetype g, double priority, bool wanted = false) const
    {
        // The same number serves as photo and group index, so this suits only the photos made by
        // the constructor.
        return QuotaCandidate { .id = id(g), .group = g, .priority = priority, .wanted = wanted };
    }
};

// With four places for eight leads, going by priority alone would take groups 0, 1, 7 and 6 and
// leave the middle of the shoot empty.
TEST(DeliveryBudget, TheFillSpreadsFewPlacesOverTheShoot)
{
    FillRun run(8);
    QList<QuotaCandidate> leads;
    // Gives priorities 20 and 19 to the first two groups and 2 to 7 to the others, so the two best
    // leads share a stretch.
    for (qsizetype g = 0; g < 8; ++g)
        leads.append(run.candidate(g, g < 2 ? 20 - g : g));
    EngineState state = run.state(4, leads);
    Selection::fillDeliveryBudget(state);
    // Stretches of two groups: the best of each, not the two best leads of the first stretch.
    EXPECT_EQ(state.chosenIDs, (QSet<QString> { run.id(0), run.id(3), run.id(5), run.id(7) }));
    // Without manual keeps the kept photos are just the chosen ones.
    EXPECT_EQ(state.keptIDs, state.chosenIDs);

    state = run.state(8, leads);
    Selection::fillDeliveryBudget(state);
    EXPECT_EQ(state.chosenIDs.size(), 8) << "room for every lead";

    state = run.state(0, leads);
    Selection::fillDeliveryBudget(state);
    EXPECT_TRUE(state.chosenIDs.isEmpty()) << "no room";
}

// A refused representative mustn't leave its place empty. The keep takes one of the three places;
// group 2 and the twin are the bests for the other two, the twin is refused, and group 3 with
// priority 3 goes before group 0 with priority 1.
TEST(DeliveryBudget, ASecondPassTakesTheNextLeadsWhenRepresentativesAreRefused)
{
    FillRun run(4);
    // One second after photo 1, which is kept, and in the same folder, so that the two read as the
    // same frame.
    run.job.photos.append(shot(QStringLiteral("f1/twin.jpg"), 101));
    run.job.groups.append(PhotoGroup { .photos = { QStringLiteral("f1/twin.jpg") } });
    run.job.decisions[run.id(1)] = ManualChoice::keep;
    QuotaCandidate twin { .id = QStringLiteral("f1/twin.jpg"), .group = 4, .priority = 10 };
    // Stretches of 5 groups in 2: {0, 2} and {3, 4}; the twin repeats the kept frame.
    EngineState state = run.state(3, { run.candidate(0, 1), run.candidate(2, 2), run.candidate(3, 3), twin });
    // Set by hand, since the comparison is off in a new state and the twin would otherwise be
    // accepted.
    state.checkSameFrame = true;
    Selection::fillDeliveryBudget(state);
    EXPECT_EQ(state.chosenIDs, (QSet<QString> { run.id(2), run.id(3) }));
    EXPECT_EQ(state.sameFrameOf.value(twin.id), run.id(1));
    EXPECT_EQ(state.keptIDs, (QSet<QString> { run.id(1), run.id(2), run.id(3) }));
}

// The target of 10 is more than the four candidates, so only admission to the pool decides. The
// unwanted alternates have the higher priorities, which doesn't help them while filling is off.
TEST(DeliveryBudget, UnwantedAlternatesOnlyWhenFillingWithSimilarFrames)
{
    for (const bool fill : { false, true }) {
        FillRun run(4);
        // Filling with similar frames takes effect under a target or a range, so the quantity has
        // to be set as well.
        run.job.rules.quantity = QuantityMode::target;
        run.job.rules.fillWithSimilar = fill;
        EngineState state = run.state(10, { run.candidate(0, 1) },
            { run.candidate(1, 5), run.candidate(2, 1, true), run.candidate(3, 9) });
        Selection::fillDeliveryBudget(state);
        const QSet<QString> expected = fill ? QSet<QString> { run.id(0), run.id(1), run.id(2), run.id(3) }
                                            : QSet<QString> { run.id(0), run.id(2) };
        EXPECT_EQ(state.chosenIDs, expected) << fill;
    }
}

// `chosenIDs` and `keptIDs` differ at both ends: a chosen path without a photo isn't kept, and a
// readable manual keep is kept without having been chosen.
TEST(DeliveryBudget, KeptPhotosAreTheChosenOnesThatExistAndTheReadableManualKeeps)
{
    FillRun run(4);
    run.job.decisions[run.id(0)] = ManualChoice::keep;
    run.job.decisions[run.id(1)] = ManualChoice::keep;
    run.job.photos[1].error = QStringLiteral("无法读取");
    // The path needs a place in the group, because the candidate for it names group 2.
    run.job.groups[2].photos.append(QStringLiteral("f2/gone.jpg"));
    EngineState state = run.state(10, { run.candidate(2, 1), run.candidate(3, 1) },
        { QuotaCandidate { .id = QStringLiteral("f2/gone.jpg"), .group = 2, .wanted = true } });
    Selection::fillDeliveryBudget(state);
    EXPECT_TRUE(state.chosenIDs.contains(QStringLiteral("f2/gone.jpg")));
    EXPECT_EQ(state.keptIDs, (QSet<QString> { run.id(0), run.id(2), run.id(3) }));
}

// A wedding of bursts: 30 groups of 3 frames with spread sharpness and a few manual keeps.
WeddingJob bursts()
{
    // Everything is computed from the indices, so two calls give equal jobs and a difference
    // between two runs can't come from the input.
    WeddingJob job;
    for (int g = 0; g < 30; ++g) {
        PhotoGroup group;
        for (int i = 0; i < 3; ++i) {
            Photo photo
                = shot(QStringLiteral("day%1/IMG_%2.jpg").arg(g % 4).arg(g * 3 + i), 10.0 * (g * 3 + i));
            // Runs from 4 to 12: frame 1 of group 0 gets 4 + 3 = 7. The frames of a burst thus
            // differ in sharpness and can be ranked.
            photo.sharpness = 4 + (g * 7 + i * 3) % 9;
            photo.blocks = Fixtures::shifted(photo.blocks, (i * 5 + g) % 13);
            group.photos.append(photo.path);
            job.photos.append(photo);
        }
        job.groups.append(group);
    }
    // Photo k is in group k / 3, so the keeps lie in groups 1, 13 and 25, spread over the shoot.
    for (int k : { 4, 40, 77 })
        job.decisions[job.photos[k].path] = ManualChoice::keep;
    return job;
}

// Runs the passes in sequence, each on the state the former left. Unlike `FillRun`, it takes
// candidates, priorities, target and limit from the passes themselves.
EngineState filled(const WeddingJob &job)
{
    EngineState state = Selection::setUp(job);
    Selection::matchPriorityFaces(state);
    Selection::routeTechnicalRules(state);
    Selection::scoreAndRank(state);
    Selection::setUpChoice(state);
    Selection::fillDeliveryBudget(state);
    return state;
}

// The exact choice isn't fixed here, only what must hold for any: no more than the limit, no group
// over its own limit, at least one choice, and the same result on every run.
TEST(DeliveryBudget, TheFillStaysWithinTargetAndLimitAndRepeatsItself)
{
    struct Case {
        QuantityMode quantity;
        int count, upper;
        std::optional<int> burstLimit;
        bool fill;
    };
    const Case cases[] = {
        { QuantityMode::unlimited, 600, 650, {}, false },
        { QuantityMode::target, 12, 650, {}, true },
        { QuantityMode::target, 50, 650, 2, true },
        { QuantityMode::range, 20, 25, {}, false },
        { QuantityMode::cap, 9, 650, 1, false },
    };
    for (const Case &c : cases) {
        WeddingJob job = bursts();
        job.rules.quantity = c.quantity;
        job.rules.count = c.count;
        job.rules.upper = c.upper;
        job.rules.burstLimit = c.burstLimit;
        job.rules.fillWithSimilar = c.fill;
        // The order of a QSet or QHash depends on the global seed. One run uses the fixed seed and
        // the other a random one, so a result that leaned on that order could differ between them.
        QHashSeed::setDeterministicGlobalSeed();
        const EngineState first = filled(job);
        QHashSeed::resetRandomGlobalSeed();
        const EngineState second = filled(job);
        const auto name = rawValue(c.quantity).toStdString() + " " + std::to_string(c.count);
        const qsizetype delivered = Selection::deliveredCount(first);
        EXPECT_LE(delivered, first.deliveryLimit) << name;
        // Manual keeps are delivered even when they outnumber the target, so the bound is the
        // larger of the two.
        EXPECT_LE(delivered, std::max(first.deliveryTarget, first.confirmedKeepCount)) << name;
        EXPECT_GT(first.chosenIDs.size(), 0) << name;
        for (qsizetype g = 0; g < first.groupCounts.size(); ++g)
            EXPECT_LE(first.groupCounts[g], Selection::groupLimit(first, g)) << name;
        EXPECT_EQ(first.chosenIDs, second.chosenIDs) << name;
        // The pool is a list, so its order has to agree too, not just its members.
        EXPECT_EQ(first.candidatePool, second.candidatePool) << name;
        EXPECT_EQ(first.proposals, second.proposals) << name;
    }
}

} // namespace
