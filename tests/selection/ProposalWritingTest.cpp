/*
 * Checks the step that turns a finished choice state into the final proposals. A small fixture
 * fills an engine state by hand: groups first, then candidates with the proposal the group walk
 * gave them, then the kept and chosen ids. One call to the writer returns the map that the tests
 * compare. No choosing phase runs here, so a test has to keep the pool, the kept ids, the group
 * counts and the candidate lists in agreement itself wherever the outcome depends on them. Reasons
 * are compared as complete strings, so a change of wording, or of the order of their parts, fails
 * a test.
 */
#include "SelectionFixtures.h"

#include "selection/EnginePhases.h"
#include "selection/ProposalWriting.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

using Selection::EngineState;
using Selection::QuotaCandidate;

// Decodes UTF-8, so it serves for the Chinese reason texts as well as for photo ids.
QString id(const char *name)
{
    return QString::fromUtf8(name);
}

// Leaves the other parts at their defaults. Proposals are compared whole, so an expected value
// built here also states that there is no coverage mark, issue list, comparison reference or fill
// score.
Proposal proposal(ProposalState state, const char *reason, bool main = false)
{
    return Proposal { .state = state, .reason = QString::fromUtf8(reason), .main = main };
}

// A settled choice state over the given groups, written by hand: every listed id has a photo, no group
// has kept anything, nothing is chosen, and the rules are the defaults (no quantity, no burst limit).
struct Writing {
    // Open to the tests, which set directly what the helpers below don't cover, such as moment
    // picks, local scores and issues.
    EngineState state;

    // Group indexes follow the order of the lists: the first list is group 0 for candidate(),
    // portraitGroups and groupCounts alike.
    explicit Writing(const QList<QList<const char *>> &groups)
    {
        for (const auto &members : groups) {
            PhotoGroup group;
            for (const char *name : members) {
                group.photos.append(id(name));
                state.photosByID.insert(id(name), photoWith({}, id(name)));
            }
            state.workingJob.groups.append(group);
            state.groupCounts.append(0);
        }
    }

    // A candidate of the pool with its proposal from the group walk.
    void candidate(
        const char *name, qsizetype group, Proposal walked, bool wanted = false, const char *keepReason = "")
    {
        // The pool keeps the order of the calls, so a test can cut its lead and alternate lists
        // out of it by position.
        state.candidatePool.append(QuotaCandidate {
            .id = id(name), .group = group, .wanted = wanted, .keepReason = QString::fromUtf8(keepReason) });
        // The writer starts from this map. A second call for the same id replaces the proposal
        // here but adds another entry to the pool.
        state.proposals.insert_or_assign(id(name), std::move(walked));
    }

    // A photo picked by the choice is in both sets, one kept on other grounds in keptIDs alone;
    // `chosen = false` gives the second case. The group counts stay as they are, so a test about a
    // group limit must set them to match.
    void keep(const char *name, bool chosen = true)
    {
        if (chosen)
            state.chosenIDs.insert(id(name));
        state.keptIDs.insert(id(name));
    }

    std::map<QString, Proposal> write() { return Selection::writeProposals(state); }
};

// A and B are both picks for the vows, but only A's group is a people group. So A's reason is the
// coverage text followed by the walk's own, and its main mark survives the change from alternate
// to keep.
TEST(ProposalWriting, QuotaPicksKeepWithTheirReasonAndThePeopleGroupsWalkReason)
{
    Writing w({ { "g0/A.jpg" }, { "g1/B.jpg" }, { "g2/C.jpg" }, { "g3/D.jpg" } });
    w.state.portraitGroups = { 0, 2 };
    w.candidate("g0/A.jpg", 0, proposal(ProposalState::alternate, "合影主选", true));
    w.candidate("g1/B.jpg", 1, proposal(ProposalState::alternate, "同组相似帧，可换为主选"));
    w.candidate("g2/C.jpg", 2, proposal(ProposalState::keep, "合影主选", true));
    w.candidate("g3/D.jpg", 3, proposal(ProposalState::keep, "本组主选"));
    w.state.momentPicks
        = { { id("g0/A.jpg"), WeddingMoment::vows }, { id("g1/B.jpg"), WeddingMoment::vows } };
    // A already has a moment pick, which goes before a protection reason, so its entry here must
    // leave no trace in the result.
    w.state.protectionReasons = { { id("g2/C.jpg"), id("指定主题保底 · 新娘") },
        { id("g3/D.jpg"), id("场景代表 · 仪式") }, { id("g0/A.jpg"), id("不会用到") } };
    // D stays out of both sets, which separates the effect of a protection reason from that of
    // being chosen.
    for (const char *name : { "g0/A.jpg", "g1/B.jpg", "g2/C.jpg" })
        w.keep(name);
    const auto result = w.write();

    EXPECT_EQ(result.at(id("g0/A.jpg")),
        (Proposal { .state = ProposalState::keep,
            .reason = id("环节保底 · 誓词 · 合影主选"),
            .main = true,
            .coveragePick = true }));
    // Group 1 is not a people group, so the coverage text stands alone and the walk's words about
    // a similar frame are dropped.
    EXPECT_EQ(result.at(id("g1/B.jpg")),
        (Proposal { .state = ProposalState::keep, .reason = id("环节保底 · 誓词"), .coveragePick = true }));
    EXPECT_EQ(result.at(id("g2/C.jpg")),
        (Proposal { .state = ProposalState::keep,
            .reason = id("指定主题保底 · 新娘 · 合影主选"),
            .main = true,
            .coveragePick = true }));
    // Written as a keep, but not chosen: no coverage mark.
    EXPECT_EQ(result.at(id("g3/D.jpg")),
        (Proposal { .state = ProposalState::keep, .reason = id("场景代表 · 仪式") }));
}

TEST(ProposalWriting, ChosenAlternatesBecomeKeepsAndChosenKeepsStand)
{
    Writing w({ { "A.jpg", "B.jpg", "C.jpg", "D.jpg" } });
    w.candidate("A.jpg", 0, proposal(ProposalState::keep, "本组主选，可与相似帧对比", true));
    // Wanted, with a keep reason of its own: once chosen, the photo takes that reason in place of
    // the walk's text, and the walk's main mark does not carry over.
    w.candidate(
        "B.jpg", 0, proposal(ProposalState::alternate, "同组相似帧，可换为主选", true), true, "构图不同");
    // Neither wanted nor given a keep reason, so once chosen it gets the general text about
    // filling up to the delivery target.
    w.candidate("C.jpg", 0, proposal(ProposalState::alternate, "同组相似帧，可换为主选"));
    w.candidate("D.jpg", 0, proposal(ProposalState::alternate, "同组相似帧，可换为主选"));
    for (const char *name : { "A.jpg", "B.jpg", "C.jpg" })
        w.keep(name);
    // A and B have scores too, but both end as keeps; D's 0.25 is the one that has to appear in
    // the result.
    w.state.localScores = { { id("A.jpg"), 0.9 }, { id("B.jpg"), 0.5 }, { id("D.jpg"), 0.25 } };
    // The pool is A, B, C, D, so mid(1) is B, C, D and first(1) is A.
    w.state.alternateCandidates = w.state.candidatePool.mid(1);
    w.state.leadCandidates = w.state.candidatePool.first(1);
    const auto result = w.write();

    EXPECT_EQ(result.at(id("A.jpg")), proposal(ProposalState::keep, "本组主选，可与相似帧对比", true));
    EXPECT_EQ(result.at(id("B.jpg")), proposal(ProposalState::keep, "构图不同"));
    EXPECT_EQ(result.at(id("C.jpg")), proposal(ProposalState::keep, "在交付张数目标内补充可用相似帧"));
    // Not chosen, not wanted, proposed as an alternate: the walk's proposal stands, with its fill score.
    Proposal left = proposal(ProposalState::alternate, "同组相似帧，可换为主选");
    left.fillScore = 0.25;
    EXPECT_EQ(result.at(id("D.jpg")), left);
}

// A repeated frame ends as an alternate that points to its reference, whatever the walk proposed:
// B2 was a keep and its group's main and loses both. The text depends on whether the reference
// itself is kept.
TEST(ProposalWriting, RepeatedFramesNameTheirReferenceWhichListsThemInOrder)
{
    Writing w({ { "K.jpg", "day/B2.jpg", "day/B1.jpg", "N.jpg", "C.jpg", "E.jpg" } });
    w.candidate("day/B2.jpg", 0, proposal(ProposalState::keep, "本组主选", true));
    w.candidate("day/B1.jpg", 0, proposal(ProposalState::alternate, "同组相似帧"));
    w.candidate("C.jpg", 0, proposal(ProposalState::alternate, "同组相似帧", true), true);
    w.candidate("E.jpg", 0, proposal(ProposalState::alternate, "同组相似帧", true), true);
    w.state.proposals.insert_or_assign(id("K.jpg"), proposal(ProposalState::keep, "确认"));
    w.state.proposals.insert_or_assign(id("N.jpg"), proposal(ProposalState::alternate, "同组相似帧"));
    // Kept but not chosen, which is enough for K to be named as the preferred frame and to receive
    // the list of frames it replaces.
    w.keep("K.jpg", false);
    // N has a photo but is not kept, so C's text says that neither frame was selected. The
    // reference of E has no photo at all.
    w.state.sameFrameOf = { { id("day/B2.jpg"), id("K.jpg") }, { id("day/B1.jpg"), id("K.jpg") },
        { id("C.jpg"), id("N.jpg") }, { id("E.jpg"), id("gone.jpg") } };
    // C is over an angle limit as well, but its reference exists, so the same-frame text wins and
    // the 3 is not shown. E falls through and shows its limit of 1.
    w.state.angleExcluded = { { id("E.jpg"), 1 }, { id("C.jpg"), 3 } };
    const auto result = w.write();

    EXPECT_EQ(result.at(id("day/B2.jpg")),
        (Proposal { .state = ProposalState::alternate,
            .reason = id("同机位相似画面，已优选 K.jpg"),
            .comparisonReference = id("K.jpg") }));
    EXPECT_EQ(result.at(id("day/B1.jpg")).comparisonReference, id("K.jpg"));
    EXPECT_EQ(result.at(id("C.jpg")),
        (Proposal { .state = ProposalState::alternate,
            .reason = id("同机位相似画面，比较参考 N.jpg，两张均未入选"),
            .comparisonReference = id("N.jpg") }));
    // A reference without a photo falls through to the same-angle limit, which keeps the walk's main.
    EXPECT_EQ(result.at(id("E.jpg")), proposal(ProposalState::alternate, "同角度保留上限 1 张 · 备选", true));
    // The ids come out sorted. The group and the pool both have B2 before B1, so the order can't
    // have been taken from either.
    EXPECT_EQ(result.at(id("K.jpg")).replacedIDs, (QList { id("day/B1.jpg"), id("day/B2.jpg") }));
    EXPECT_FALSE(result.at(id("N.jpg")).replacedIDs.has_value()); // not delivered
}

TEST(ProposalWriting, WantedOrKeptCandidatesLeftOutSayWhetherTheGroupOrTheBudgetStoppedThem)
{
    Writing w({ { "g/A.jpg", "g/B.jpg", "g/C.jpg" }, { "h/D.jpg", "h/E.jpg" }, { "i/F.jpg" } });
    w.state.portraitGroups = { 0 };
    w.keep("g/B.jpg");
    w.keep("g/C.jpg");
    // Kept without being chosen, and still counted: with B and C it makes the 3 in the budget
    // texts below.
    w.keep("i/F.jpg", false);
    // Set by hand to agree with the keeps above: two in group 0, none in group 1, one in group 2.
    w.state.groupCounts = { 2, 0, 1 };
    w.candidate("g/A.jpg", 0, proposal(ProposalState::keep, "合影主选", true));
    // A keep of the walk that didn't get in becomes an alternate. It holds on to its main mark,
    // and the walk's reason moves to the end of the new text.
    w.candidate("h/D.jpg", 1, proposal(ProposalState::keep, "本组主选", true));
    // The wanted mark is what brings an alternate the budget text; an alternate that is neither
    // wanted nor chosen keeps the walk's proposal.
    w.candidate("h/E.jpg", 1, proposal(ProposalState::alternate, "相近画面的色彩版本"), true);
    const auto result = w.write();

    // A people group stops at 2 by default; the first kept photo of the group, in its order, is named.
    EXPECT_EQ(result.at(id("g/A.jpg")),
        proposal(ProposalState::alternate, "本组上限 2 张，已保留 2 张 · 可与 B.jpg 对比 · 合影主选", true));
    // Other groups have no limit without a burst limit: the budget text with the kept count.
    EXPECT_EQ(result.at(id("h/D.jpg")),
        proposal(ProposalState::alternate, "当前保留 3 张，此张暂列备选 · 可手动保留 · 本组主选", true));
    EXPECT_EQ(
        result.at(id("h/E.jpg")).reason, id("当前保留 3 张，此张暂列备选 · 可手动保留 · 相近画面的色彩版本"));

    // A burst limit applies to every group; a full group without a kept photo names none.
    Writing limited(QList<QList<const char *>> { { "A.jpg", "B.jpg" } });
    limited.state.rules.burstLimit = 1;
    limited.state.groupCounts = { 1 };
    // Kept, but no member of this group, so there is no frame to name for comparison although the
    // group's count is 1.
    limited.state.keptIDs = { id("elsewhere.jpg") };
    limited.candidate("A.jpg", 0, proposal(ProposalState::keep, "本组主选", true));
    EXPECT_EQ(limited.write().at(id("A.jpg")).reason, id("本组上限 1 张，已保留 1 张 · 本组主选"));
}

// Calls the text function directly with a kept count. The wording changes when the bound is
// reached, not when it is passed: with a target of 600, 599 kept gives the general text and 600
// the one that names the target.
TEST(ProposalWriting, AlternateReasonFollowsTheQuantity)
{
    // The default upper bound serves the modes without a range; the range cases pass their own.
    const auto rules = [](QuantityMode mode, int count, int upper = 650) {
        Rules r;
        r.quantity = mode;
        r.count = count;
        r.upper = upper;
        return r;
    };
    // In the range of 300 to 400, 250 lies below, 300 and 350 inside, and 400 already reads as the
    // upper limit reached. The unlimited case has a count of 10, which must be ignored with 700
    // kept. A cap may be exceeded, and the text then gives the real number, 1200.
    const std::tuple<Rules, qsizetype, const char *> cases[] = {
        { rules(QuantityMode::unlimited, 10), 700, "当前保留 700 张，此张暂列备选 · 可手动保留" },
        { rules(QuantityMode::target, 600), 599, "当前保留 599 张，此张暂列备选 · 可手动保留" },
        { rules(QuantityMode::target, 600), 600, "已保留 600 张，交付目标 600 张 · 可手动换入" },
        { rules(QuantityMode::range, 300, 400), 400, "已保留 400 张，范围上限 400 张 · 可手动换入" },
        { rules(QuantityMode::range, 300, 400), 250, "当前保留 250 张，此张暂列备选 · 可手动保留" },
        { rules(QuantityMode::range, 300, 400), 350, "已保留 350 张，位于设定范围内 · 可手动保留此张" },
        { rules(QuantityMode::range, 300, 400), 300, "已保留 300 张，位于设定范围内 · 可手动保留此张" },
        { rules(QuantityMode::cap, 1000), 1200, "已保留 1200 张，交付上限 1000 张 · 可手动换入" },
        { rules(QuantityMode::cap, 1000), 999, "当前保留 999 张，此张暂列备选 · 可手动保留" },
    };
    for (const auto &[r, kept, text] : cases)
        EXPECT_EQ(Selection::alternateReason(r, kept), QString::fromUtf8(text)) << kept;
}

TEST(ProposalWriting, IssuesCandidNoteRoutedProposalsAndFillScoresOnlyWhereTheyBelong)
{
    Writing w({ { "K.jpg", "M.jpg", "D.jpg", "A.jpg", "R.jpg" } });
    Face laughing = closedFace(0.3, 0.4, 0.2, 0.3);
    laughing.mouthOpening = 0.25;
    // The two faces differ in the mouth alone: 0.25 earns the candid note and 0.2 doesn't, so the
    // threshold lies between them.
    Face smiling = laughing;
    smiling.mouthOpening = 0.2;
    for (const auto &[name, face] : { std::pair { "K.jpg", laughing }, std::pair { "M.jpg", smiling },
             std::pair { "D.jpg", laughing }, std::pair { "A.jpg", laughing } })
        w.state.photosByID.insert(id(name), photoWith({ face }, id(name)));
    // A candid mark must not be enough for the note. M fails on its mouth, D on the photographer's
    // decision and A on being an alternate, which leaves K. The id none.jpg has neither a photo
    // nor a proposal.
    w.state.candidEyeIDs = { id("K.jpg"), id("M.jpg"), id("D.jpg"), id("A.jpg"), id("none.jpg") };
    w.state.workingJob.decisions = { { id("D.jpg"), ManualChoice::keep } };
    w.candidate("K.jpg", 0, proposal(ProposalState::keep, "本组主选", true));
    w.keep("K.jpg");
    w.state.leadCandidates = w.state.candidatePool;
    w.state.localScores = { { id("K.jpg"), 2.0 }, { id("A.jpg"), 1.5 } };
    // Not in the pool, and still part of the result: the writer covers the whole proposal map, not
    // just the candidates.
    for (const char *name : { "M.jpg", "D.jpg" })
        w.state.proposals.insert_or_assign(id(name), proposal(ProposalState::keep, "本组主选"));
    w.state.proposals.insert_or_assign(id("A.jpg"), proposal(ProposalState::alternate, "同组相似帧"));
    w.state.proposals.insert_or_assign(id("R.jpg"), proposal(ProposalState::keep, "本组主选"));
    w.state.alternateCandidates = { QuotaCandidate { .id = id("A.jpg") } };
    w.state.companionCandidates = { QuotaCandidate { .id = id("R.jpg") } };
    w.state.issuesByID = { { id("K.jpg"), { TechnicalIssue::eyes } },
        { id("R.jpg"), { TechnicalIssue::focus } }, { id("none.jpg"), { TechnicalIssue::focus } } };
    const Proposal routed { .state = ProposalState::alternate,
        .reason = id("按技术规则移入已排除"),
        .technicalIssues = QList { TechnicalIssue::exposure } };
    // R also has a keep from the walk and a focus issue. The routed proposal has to replace all of
    // it, so exposure is the only issue left.
    w.state.technicalRuleProposals = { { id("R.jpg"), routed } };
    const auto result = w.write();

    Proposal kept
        = proposal(ProposalState::keep, "本组主选 · 互动时嘴部张开、眼睛较窄，按抓拍表情保留", true);
    kept.technicalIssues = QList { TechnicalIssue::eyes };
    EXPECT_EQ(result.at(id("K.jpg")), kept); // a keep: no fill score
    EXPECT_EQ(result.at(id("M.jpg")).reason, id("本组主选")); // the mouth is not open enough
    EXPECT_EQ(result.at(id("D.jpg")).reason, id("本组主选")); // the photographer decided
    Proposal alternate = proposal(ProposalState::alternate, "同组相似帧");
    alternate.fillScore = 1.5;
    EXPECT_EQ(result.at(id("A.jpg")), alternate); // never a note on an alternate
    EXPECT_EQ(result.at(id("R.jpg")), routed); // whole, its own issues included
    EXPECT_FALSE(result.contains(id("none.jpg")));
    // K, M, D, A and R. An entry among the issues or the candid ids creates no proposal by itself.
    EXPECT_EQ(result.size(), 5);
}

// The photo is wanted, chosen and a moment pick, yet the walk left no proposal for it, and the
// writer must not make one up.
TEST(ProposalWriting, CandidateWithoutAProposalIsSkipped)
{
    Writing w({ { "A.jpg" } });
    // Set directly, because candidate() would store a proposal along with the pool entry.
    w.state.candidatePool = { QuotaCandidate { .id = id("A.jpg"), .wanted = true } };
    w.state.chosenIDs = { id("A.jpg") };
    w.state.momentPicks = { { id("A.jpg"), WeddingMoment::vows } };
    EXPECT_TRUE(w.write().empty());
}

} // namespace
