/*
 * Checks what a rescreen would change before it is applied. RescreenPreview::of takes a job, draft
 * rules, a shooting type and a proposal function, and compares the keeps before and after. Most
 * tests pass CountingPropose, whose plan depends on the rules' count alone, so the expected
 * numbers can be worked out by hand and the number of engine runs checked. The notice test fills
 * in a preview directly, and the last test compares the program's engine with direct runs of
 * Selection::propose.
 */
#include "BenchJobs.h"
#include "ReviewJobs.h"

#include "model/NoteInterpretation.h"
#include "selection/Propose.h"
#include "workspace/DeskServices.h"
#include "workspace/RescreenPreview.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

namespace {

// A proposal engine that counts its runs and decides by the job's rules alone: the first `count` photos
// of the stored list are kept, the next one awaits review, the rest are alternates.
struct CountingPropose {
    // Atomic, so the count also holds if the function is called from another thread.
    std::atomic<int> runs = 0;

    // The returned function points back to this object, which must outlive it; functions taken
    // from one engine share its count.
    ScanServices::Propose function()
    {
        return [this](const WeddingJob &job) {
            ++runs;
            std::map<QString, Proposal> plan;
            for (qsizetype i = 0; i < job.photos.size(); ++i) {
                Proposal proposal;
                // The index starts at 0: with a count of 3 and five photos, 0 to 2 are kept, 3
                // awaits review and 4 is an alternate. A count of 0 puts the first photo in
                // review, and a count of 5 leaves none for review.
                proposal.state = i < job.rules.count ? ProposalState::keep
                    : i == job.rules.count           ? ProposalState::review
                                                     : ProposalState::alternate;
                plan[job.photos[i].path] = proposal;
            }
            return plan;
        };
    }
};

// Five readable landscape photos; their rules keep three.
WeddingJob landscapeJob()
{
    WeddingJob job = reviewJob({ 0, 5, 10, 15, 20 });
    // Starts without a plan, so each test decides whether there is an old one to compare with.
    job.plan.reset();
    job.shootingType = ShootingType::landscape;
    job.rules.count = 3;
    return job;
}

// Changes the count and carries over the rest of `from`, so a draft differs from the job's rules
// in that one field.
Rules keeping(int count, const Rules &from = Rules())
{
    Rules rules = from;
    rules.count = count;
    return rules;
}

TEST(RescreenPreviewTest, WithoutAStoredPlanTheUnchangedDraftMovesNothing)
{
    CountingPropose engine;
    const WeddingJob job = landscapeJob();
    const RescreenPreview preview
        = RescreenPreview::of(job, job.rules, ShootingType::landscape, engine.function());
    // One run gives the old plan from the job's own rules, the other the new plan from the draft.
    // Both use the same rules, so no photo moves.
    EXPECT_EQ(engine.runs, 2) << "the old plan is proposed too";
    EXPECT_EQ(preview.kept, 3);
    EXPECT_EQ(preview.pending, 1);
    EXPECT_EQ(preview.removedFromKeeps, 0);
    EXPECT_EQ(preview.addedToKeeps, 0);
    EXPECT_EQ(preview.confirmedKeeps, 0);
    EXPECT_EQ(preview.jobID, job.id);
    EXPECT_EQ(preview.rules, job.rules);
    EXPECT_EQ(preview.plan.size(), 5u);
}

TEST(RescreenPreviewTest, AStoredPlanIsTheOldOneAndTheDraftMakesTheNew)
{
    CountingPropose engine;
    WeddingJob job = landscapeJob();
    job.plan = engine.function()(job); // keeps 1 to 3
    // The job has no type of its own now, so the preview's type can come only from the argument.
    job.shootingType.reset();
    // Making the stored plan above was a run as well; without the reset the count below would be
    // 2.
    engine.runs = 0;

    Rules draft = keeping(1, job.rules);
    // The note asks for 600 photos. It shows up in effectiveRules while `rules` keeps the draft as
    // typed, and the kept count of 1 shows that the engine still worked with the draft's own
    // count.
    draft.note = QStringLiteral("交付 600 张");
    const RescreenPreview preview = RescreenPreview::of(job, draft, ShootingType::general, engine.function());
    EXPECT_EQ(engine.runs, 1);
    EXPECT_EQ(preview.type, ShootingType::general);
    EXPECT_EQ(preview.rules, draft) << "kept as edited";
    EXPECT_EQ(preview.effectiveRules, interpretNote(draft, ShootingType::general).rules);
    EXPECT_EQ(preview.effectiveRules.quantity, QuantityMode::target);
    EXPECT_EQ(preview.kept, 1);
    EXPECT_EQ(preview.pending, 1);
    // Photos 1 to 3 were kept and only 1 remains, so 2 and 3 leave.
    EXPECT_EQ(preview.removedFromKeeps, 2);
    EXPECT_EQ(preview.addedToKeeps, 0);

    const RescreenPreview more
        = RescreenPreview::of(job, keeping(5, job.rules), ShootingType::general, engine.function());
    EXPECT_EQ(more.kept, 5);
    // The review place would be index 5, past the last photo. Photos 4 and 5 join the keeps.
    EXPECT_EQ(more.pending, 0);
    EXPECT_EQ(more.addedToKeeps, 2);
    EXPECT_EQ(more.removedFromKeeps, 0);
}

TEST(RescreenPreviewTest, DecisionsOutrankBothPlansAndUnreadablePhotosNeverCount)
{
    CountingPropose engine;
    WeddingJob job = landscapeJob();
    // Photo 2 is unreadable though confirmed; photo 5 is confirmed. The stored plan keeps 1 to 3, so
    // 1, 3 and 5 are kept before the rescreen.
    job.photos[1].error = QStringLiteral("无法读取");
    job.decisions = { { id(2), ManualChoice::keep }, { id(5), ManualChoice::keep } };
    // The engine ignores decisions and errors, so this plan keeps photo 2 although it is
    // unreadable; leaving it out is up to the preview.
    job.plan = engine.function()(job);

    struct Row {
        int draftKeeps;
        // `kept` includes confirmed photos: in the second row it is 1, 3, 4 and 5. `confirmed`
        // stays at 1 in both rows because the confirmed photo 2 can't be read.
        int kept, pending, confirmed, removed, added;
    };
    const QList<Row> rows {
        { 0, 1, 1, 1, 2, 0 }, // only the confirmed 5 stays; 1 awaits review, 3 leaves
        { 5, 4, 0, 1, 0, 1 }, // 4 joins; 2 stays out
    };
    for (const Row &row : rows) {
        const RescreenPreview preview = RescreenPreview::of(
            job, keeping(row.draftKeeps, job.rules), ShootingType::landscape, engine.function());
        EXPECT_EQ(preview.kept, row.kept) << row.draftKeeps;
        EXPECT_EQ(preview.pending, row.pending) << row.draftKeeps;
        EXPECT_EQ(preview.confirmedKeeps, row.confirmed) << row.draftKeeps;
        EXPECT_EQ(preview.removedFromKeeps, row.removed) << row.draftKeeps;
        EXPECT_EQ(preview.addedToKeeps, row.added) << row.draftKeeps;
    }
}

TEST(RescreenPreviewTest, TopicShortfallsFollowTheThemesOfTheDraftType)
{
    CountingPropose engine;
    WeddingJob job = landscapeJob();
    // Kept: 1, 2 (still life) and 3 (details); not kept: 4 (details) and 5 (bird).
    const QList<Topic> topics { Topic::still, Topic::still, Topic::details, Topic::details, Topic::bird };
    for (qsizetype i = 0; i < topics.size(); ++i)
        job.photos[i].topics = QList<Topic> { topics[i] };

    struct Row {
        const char *name;
        // Tells a missing map from an empty one; neither gives a shortfall.
        std::optional<std::map<Topic, int>> minimums;
        QList<QString> shortfalls;
    };
    const QString bird = rawValue(Topic::bird);
    // In the missed row no environment or bird photo is kept and one details photo is, so 1, 2 and
    // 1 are lacking. Photo 4 also shows details but isn't kept and doesn't help. The bride minimum
    // gives no message, though no such photo is kept, because that topic isn't among the themes of
    // a landscape job.
    const QList<Row> rows {
        { "absent", std::nullopt, {} },
        { "empty", std::map<Topic, int> {}, {} },
        { "met exactly", std::map<Topic, int> { { Topic::still, 2 }, { Topic::details, 1 } }, {} },
        { "exceeded", std::map<Topic, int> { { Topic::still, 1 } }, {} },
        { "missed, in theme order",
            std::map<Topic, int> { { Topic::bird, 1 }, { Topic::details, 3 }, { Topic::environment, 1 } },
            { "环境还差 1 张", "细节还差 2 张", bird + "还差 1 张" } },
        { "outside the themes", std::map<Topic, int> { { Topic::bride, 4 } }, {} },
    };
    for (const Row &row : rows) {
        Rules draft = job.rules;
        draft.topicMinimums = row.minimums;
        const RescreenPreview preview
            = RescreenPreview::of(job, draft, ShootingType::landscape, engine.function());
        EXPECT_EQ(preview.topicShortfalls, row.shortfalls) << row.name;
    }
}

TEST(RescreenPreviewTest, TheNoticeSaysWhetherTooManyOrTooFewAreKept)
{
    const QString tooMany = QStringLiteral("。人工已确认的保留会继续保留，请调整确认结果或张数。");
    const QString tooFew = QStringLiteral("。可以从「已排除」或「待复核」补选。");
    struct Row {
        QuantityMode mode;
        int count;
        int upper;
        int kept;
        std::optional<QString> notice;
    };
    // Both ends of a range are allowed: 10 and 20 pass, 9 is one short and 21 one over. A cap
    // complains only above its count, so 14 against 10 is 4 too many while 0 is fine. The upper
    // value matters to the range alone and is 0 elsewhere.
    const QList<Row> rows {
        { QuantityMode::target, 10, 0, 10, std::nullopt },
        { QuantityMode::target, 10, 0, 11, QStringLiteral("比目标多 1 张") + tooMany },
        { QuantityMode::target, 10, 0, 9, QStringLiteral("离目标差 1 张") + tooFew },
        { QuantityMode::range, 10, 20, 10, std::nullopt },
        { QuantityMode::range, 10, 20, 20, std::nullopt },
        { QuantityMode::range, 10, 20, 9, QStringLiteral("比范围下限少 1 张") + tooFew },
        { QuantityMode::range, 10, 20, 21, QStringLiteral("比范围上限多 1 张") + tooMany },
        { QuantityMode::cap, 10, 0, 0, std::nullopt },
        { QuantityMode::cap, 10, 0, 10, std::nullopt },
        { QuantityMode::cap, 10, 0, 14, QStringLiteral("超出交付上限 4 张") + tooMany },
        { QuantityMode::unlimited, 10, 0, 0, std::nullopt },
        { QuantityMode::unlimited, 10, 0, 5000, std::nullopt },
    };
    for (const Row &row : rows) {
        // The notice needs only the effective rules and the number kept, so they are set by hand
        // and no engine runs.
        RescreenPreview preview;
        preview.effectiveRules.quantity = row.mode;
        preview.effectiveRules.count = row.count;
        preview.effectiveRules.upper = row.upper;
        preview.kept = row.kept;
        EXPECT_EQ(preview.notice(), row.notice) << int(row.mode) << " kept " << row.kept;
    }
}

// The program's engine keeps what its scoring made of the job between the sheet's trial runs: every
// preview it gives, for a planned and an unplanned day under drafts that do and do not change what the
// scoring reads, equals the preview made with a fresh engine run.
TEST(RescreenPreview, TheProgramsEngineGivesTheFreshPreviews)
{
    WeddingJob planned = BenchJobs::shoot(700);
    planned.plan = Selection::propose(planned);
    // Copied after the plan is made and then stripped of it, so the two jobs differ in nothing but
    // the stored plan.
    WeddingJob unplanned = planned;
    unplanned.plan.reset();
    const Rules own = planned.rules;
    // Each draft starts from a copy of the job's own rules, so edits don't add up from one draft
    // to the next.
    const auto with = [&](const std::function<void(Rules &)> &edit) {
        Rules rules = own;
        edit(rules);
        return rules;
    };
    const Rules target = with([](Rules &rules) {
        rules.quantity = QuantityMode::target;
        rules.count = 90;
    });
    const Rules range = with([](Rules &rules) {
        rules.quantity = QuantityMode::range;
        rules.count = 60;
        rules.upper = 80;
    });
    // The same as `target` but for the burst limit, as `minimums` below is but for the topic
    // minimums. A result wrongly carried over from the earlier draft would show up as a
    // difference.
    const Rules burst = with([](Rules &rules) {
        rules.quantity = QuantityMode::target;
        rules.count = 90;
        rules.burstLimit = 1;
    });
    const Rules minimums = with([](Rules &rules) {
        rules.quantity = QuantityMode::target;
        rules.count = 90;
        rules.topicMinimums = std::map<Topic, int> { { Topic::bride, 25 } };
    });
    // Changes nothing but the text, so any effect must come from how the note is read: at most 50
    // photos, with more black and white kept.
    const Rules note = with([](Rules &rules) { rules.note = QStringLiteral("最多 50 张，黑白多留"); });
    // The order of the rows matters: the target draft returns after the burst limit, and the
    // unplanned job follows the planned one, so what the engine kept from one row meets a
    // different row next. The jobs are held by reference to avoid a copy per row and must stay
    // unchanged until the loop ends.
    const struct {
        const char *name;
        const WeddingJob &job;
        Rules rules;
        ShootingType type;
    } drafts[] = {
        { "planned, own", planned, own, ShootingType::wedding },
        { "planned, target", planned, target, ShootingType::wedding },
        { "planned, range", planned, range, ShootingType::wedding },
        { "planned, burst limit", planned, burst, ShootingType::wedding },
        { "planned, target again", planned, target, ShootingType::wedding },
        { "planned, minimums", planned, minimums, ShootingType::wedding },
        { "planned, note", planned, note, ShootingType::wedding },
        { "planned, general", planned, target, ShootingType::general },
        { "unplanned, own", unplanned, own, ShootingType::wedding },
        { "unplanned, target", unplanned, target, ShootingType::wedding },
        { "unplanned, burst limit", unplanned, burst, ShootingType::wedding },
    };
    // Made once and used for all rows, so whatever it keeps between runs carries over; the direct
    // call in the loop gives the result to match.
    const ScanServices::Propose program = DeskServices::standard().propose;
    for (const auto &draft : drafts) {
        EXPECT_EQ(RescreenPreview::of(draft.job, draft.rules, draft.type, program),
            RescreenPreview::of(draft.job, draft.rules, draft.type, Selection::propose))
            << draft.name;
    }
}

} // namespace
