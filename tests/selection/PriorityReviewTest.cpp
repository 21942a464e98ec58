/*
 * Runs the pass that goes over review photos once the delivered set is known and writes proposals
 * for some of them. A review photo with a delivered replacement becomes its alternate; in a
 * wedding, a requested moment, line-up or sequence without a delivered photo gets one review photo
 * marked as priority. Moments go first, then line-ups, then sequences, and a mark from an earlier
 * step makes later ones holding that photo skip. Most tests set the state by hand and compare the
 * whole proposal map, so an extra mark fails them as well.
 */
#include "EngineFixtures.h"

#include "selection/PriorityReview.h"

#include <gtest/gtest.h>

namespace {

using Selection::EngineState;
using Selection::QuotaCandidate;

const QString notes = QStringLiteral("新娘眼睛疑似闭合");

QString id(const char *name)
{
    return QString::fromUtf8(name);
}

// The keep reason reappears at the end of each expected priority reason and at the start of the
// alternate's.
QuotaCandidate review(const QString &photo, double priority = 1)
{
    return { .id = photo, .priority = priority, .wanted = true, .keepReason = notes };
}

// A wedding of plain frames r1, r2, r3 (review photos), k (kept) and IMG_0002.JPG (kept), with the review
// candidates set by the caller; every photo is its own group.
EngineState reviewState(std::optional<ShootingType> type = std::nullopt, Rules rules = {})
{
    EngineFixture fixture;
    fixture.job.shootingType = type;
    fixture.job.rules = rules;
    for (const char *name : { "a/r1.jpg", "a/r2.jpg", "a/r3.jpg", "a/k.jpg", "a/IMG_0002.JPG" })
        fixture.add(shot(id(name), 0), std::nullopt, {});
    EngineState state = fixture.state(10, 10);
    // The delivered set is written directly instead of being filled by the delivery phase, so a
    // test calling the pass alone knows exactly what counts as delivered.
    state.keptIDs = { id("a/k.jpg"), id("a/IMG_0002.JPG") };
    return state;
}

// For r1 the list order decides: r3 isn't delivered, so IMG_0002.JPG wins over k, which is
// delivered too but comes later. The reason shows the file name without its folder, while the
// reference keeps the full id.
TEST(PriorityReview, AReviewWhoseFirstDeliveredReplacementHasARecordBecomesItsAlternate)
{
    for (const std::optional<ShootingType> type :
        { std::optional<ShootingType> {}, std::optional(ShootingType::portrait) }) {
        EngineState state = reviewState(type);
        state.reviewCandidates = { review(id("a/r1.jpg")), review(id("a/r2.jpg")), review(id("a/r3.jpg")) };
        state.reviewReplacements = {
            { id("a/r1.jpg"), { id("a/r3.jpg"), id("a/IMG_0002.JPG"), id("a/k.jpg") } },
            { id("a/r2.jpg"), { id("a/gone.jpg"), id("a/k.jpg") } }, // first delivered has no record
            { id("a/r3.jpg"), { id("a/r1.jpg") } }, // nothing delivered
        };
        // Delivered, yet never added to the fixture, so it has no record. The search stops at it
        // and doesn't go on to k, which leaves r2 without a proposal.
        state.keptIDs.insert(id("a/gone.jpg"));
        Selection::reviewUncoveredCoverage(state);
        EXPECT_EQ(state.proposals,
            (std::map<QString, Proposal> { { id("a/r1.jpg"),
                Proposal { .state = ProposalState::alternate,
                    .reason = notes + QStringLiteral(" · 已保留同组替代帧 IMG_0002.JPG"),
                    .comparisonReference = id("a/IMG_0002.JPG") } } }));
    }
}

TEST(PriorityReview, RequestedMomentsWithoutADeliveredPhoto)
{
    // Both review photos show the tea moment with equal priority, so at most one mark can come
    // out, and the rules and counts decide whether it does.
    const auto marked = [](Rules rules, std::map<WeddingMoment, int> counts) {
        EngineState state = reviewState({}, rules);
        state.momentsByID
            = { { id("a/r1.jpg"), { WeddingMoment::tea } }, { id("a/r2.jpg"), { WeddingMoment::tea } } };
        state.reviewCandidates = { review(id("a/r1.jpg"), 2), review(id("a/r2.jpg"), 2) };
        state.momentCounts = std::move(counts);
        Selection::reviewUncoveredCoverage(state);
        return state.proposals;
    };
    const Proposal priority { .state = ProposalState::review,
        .reason = QStringLiteral("优先复核 · 敬茶缺少可靠交付照 · ") + notes };
    // Equal priorities: the earlier review candidate.
    EXPECT_EQ(marked({}, {}), (std::map<QString, Proposal> { { id("a/r1.jpg"), priority } }));

    // A moment's own entry comes before the wedding minimum, and with neither set the moment is
    // still requested. An entry for another moment, such as vows, doesn't count for tea, which
    // then falls back to the wedding minimum. A count of 0 is the same as no count.
    struct Case {
        const char *name;
        std::optional<int> weddingMinimum;
        std::optional<std::map<WeddingMoment, int>> momentMinimums;
        std::map<WeddingMoment, int> counts;
        bool requested;
    };
    const Case cases[] = {
        { "wedding minimum 2", 2, std::nullopt, {}, true },
        { "wedding minimum 0", 0, std::nullopt, {}, false },
        { "no entry, wedding minimum 0", 0, std::map<WeddingMoment, int> { { WeddingMoment::vows, 1 } }, {},
            false },
        { "entry 0 beats the wedding minimum", 3, std::map<WeddingMoment, int> { { WeddingMoment::tea, 0 } },
            {}, false },
        { "entry 1 beats a wedding minimum of 0", 0,
            std::map<WeddingMoment, int> { { WeddingMoment::tea, 1 } }, {}, true },
        { "delivered", std::nullopt, std::nullopt, { { WeddingMoment::tea, 1 } }, false },
        { "counted 0", std::nullopt, std::nullopt, { { WeddingMoment::tea, 0 } }, true },
    };
    for (const Case &c : cases) {
        Rules rules;
        rules.weddingMinimum = c.weddingMinimum;
        rules.momentMinimums = c.momentMinimums;
        EXPECT_EQ(marked(rules, c.counts).size(), c.requested ? 1 : 0) << c.name;
    }
}

// The priorities are r2 = 3, r3 = 2, r1 = 1, so the best photo is never the first of its line-up.
// Once the third line-up has marked r2, only the rings sequence is left to mark anything, and it
// takes r3 over r1.
TEST(PriorityReview, LineUpsAndSequencesWithoutADeliveredPhoto)
{
    EngineState state = reviewState();
    state.reviewCandidates
        = { review(id("a/r1.jpg"), 1), review(id("a/r2.jpg"), 3), review(id("a/r3.jpg"), 2) };
    state.workingJob.decisions[id("a/x.jpg")] = ManualChoice::review;
    state.lineUps = {
        { id("a/k.jpg"), id("a/r1.jpg") }, // delivered
        { id("a/x.jpg"), id("a/r1.jpg") }, // the photographer sent part of it to review
        { id("a/r1.jpg"), id("a/r2.jpg") }, // marks r2, the better
        { id("a/r2.jpg"), id("a/r3.jpg") }, // holds the marked r2
        { id("a/y.jpg"), id("a/z.jpg") }, // no review photo
    };
    // The vows sequence holds r2 as well. Were sequences handled before line-ups, r2 would carry
    // the vows reason instead of the line-up one expected below.
    state.weddingSequences = {
        { .id = id("a/r3.jpg"), .photos = { id("a/r3.jpg"), id("a/r1.jpg") } }, // no moment
        { .id = id("a/r2.jpg"), .photos = { id("a/r2.jpg"), id("a/r3.jpg") }, .moment = WeddingMoment::vows },
        { .id = id("a/r3.jpg"),
            .photos = { id("a/r3.jpg"), id("a/r1.jpg") },
            .moment = WeddingMoment::rings },
    };
    Selection::reviewUncoveredCoverage(state);
    EXPECT_EQ(state.proposals,
        (std::map<QString, Proposal> {
            { id("a/r2.jpg"),
                { .state = ProposalState::review,
                    .reason = QStringLiteral("优先复核 · 独立合影缺少可靠交付照 · ") + notes } },
            { id("a/r3.jpg"),
                { .state = ProposalState::review,
                    .reason = QStringLiteral("优先复核 · 核对交换戒指片段 · ") + notes } },
        }));

    // Not a wedding: nothing is marked.
    state.workingJob.shootingType = ShootingType::event;
    state.type = ShootingType::event;
    // The marks of the first run have to go, or the check for an empty map would see them.
    state.proposals.clear();
    Selection::reviewUncoveredCoverage(state);
    EXPECT_TRUE(state.proposals.empty());
}

// The line-up alone would pick r2, with priority 3 against 1. The vows mark on r1 already covers
// it, so r2 stays without a proposal; with line-ups handled first there would be two.
TEST(PriorityReview, AMomentMarkMakesLineUpsHoldingThePhotoSkip)
{
    EngineState state = reviewState();
    state.momentsByID = { { id("a/r1.jpg"), { WeddingMoment::vows } } };
    state.reviewCandidates = { review(id("a/r1.jpg"), 1), review(id("a/r2.jpg"), 3) };
    state.lineUps = { { id("a/r1.jpg"), id("a/r2.jpg") } };
    Selection::reviewUncoveredCoverage(state);
    ASSERT_EQ(state.proposals.size(), 1);
    EXPECT_EQ(state.proposals.at(id("a/r1.jpg")).reason,
        QStringLiteral("优先复核 · 誓词缺少可靠交付照 · ") + notes);
}

// Here the delivered set isn't written by hand, so r1 can only become an alternate if the fill has
// delivered IMG_0002.JPG before the review pass looks for replacements.
TEST(PriorityReview, RunsAtTheEndOfTheDeliveryPhase)
{
    // The fill delivers the lead IMG_0002.JPG; the review photo that names it as its replacement follows.
    EngineFixture fixture;
    fixture.add(shot(id("a/r1.jpg"), 0), std::nullopt);
    fixture.add(shot(id("a/IMG_0002.JPG"), 1));
    EngineState state = fixture.state(10, 10);
    state.reviewCandidates = { review(id("a/r1.jpg")) };
    state.reviewReplacements = { { id("a/r1.jpg"), { id("a/IMG_0002.JPG") } } };
    Selection::fillDeliveryBudget(state);
    ASSERT_TRUE(state.proposals.contains(id("a/r1.jpg")));
    EXPECT_EQ(state.proposals.at(id("a/r1.jpg")).comparisonReference, id("a/IMG_0002.JPG"));
}

} // namespace
