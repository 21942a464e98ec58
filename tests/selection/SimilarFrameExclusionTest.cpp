/*
 * Tests the step that marks a candidate as a repeat of a photo ranked before it in another burst
 * group. excluded() runs the engine phases in order (set-up, candidate pool, exclusion) on a small
 * job and returns the state, in which sameFrameOf maps a repeat's ID to the frame it repeats and
 * checkSameFrame tells whether the step applied at all. The tests cover when the step runs, which
 * photos it leaves out, how groups are told apart and how photos are ranked. The last one checks
 * the order similarGroupsBefore key by key.
 */
#include "../grouping/SimilarityFixtures.h"
#include "CandidateOrderTable.h"
#include "SelectionFixtures.h"

#include "selection/Choose.h"
#include "selection/EnginePhases.h"
#include "selection/SimilarFrameExclusion.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A wedding frame kept by the photographer, and the frame that repeats it.
const QString kept = QStringLiteral("a/kept.jpg");
const QString repeat = QStringLiteral("a/repeat.jpg");

using Selection::EngineState;
using Selection::QuotaCandidate;

// A wedding frame kept by the photographer and its repeat a second later in another burst group, the repeat
// a candidate.
WeddingJob repeatJob()
{
    // Index 0 is the kept frame and index 1 its repeat, in photos as in groups. The tests rely on
    // this when they change photos[0] or give the lead group 1.
    WeddingJob job;
    for (const auto &[path, seconds] : { std::pair { kept, 0.0 }, std::pair { repeat, 1.0 } }) {
        job.photos.append(Fixtures::shot(path, seconds));
        job.groups.append(PhotoGroup { .photos = { path } });
    }
    job.decisions[kept] = ManualChoice::keep;
    return job;
}

// adjust runs after the pool is built and before the exclusion, so a test can alter what the
// earlier phases have filled in. It is optional, and the check before the call matters because
// calling an empty std::function throws.
EngineState excluded(const WeddingJob &job, const QList<QuotaCandidate> &leads,
    const std::function<void(EngineState &)> &adjust = {})
{
    EngineState state = Selection::setUp(job);
    state.leadCandidates = leads;
    Selection::buildCandidatePool(state);
    if (adjust)
        adjust(state);
    Selection::excludeSimilarFrames(state);
    return state;
}

TEST(SimilarFrameExclusion, RunsOnlyForAWeddingWithOnePhotoPerAngleAndUneditedGroups)
{
    // The unchanged job is the control: the step runs here, so each case below, which changes one
    // thing, shows what that change alone switches off.
    const QList<QuotaCandidate> leads { { .id = repeat, .group = 1 } };
    const EngineState state = excluded(repeatJob(), leads);
    EXPECT_EQ(state.sameFrameOf, (QHash<QString, QString> { { repeat, kept } }));
    EXPECT_TRUE(state.checkSameFrame);

    struct Case {
        const char *name;
        std::function<void(WeddingJob &)> change;
        std::function<void(EngineState &)> adjust;
    };
    const Case cases[] = {
        { "groups edited by the photographer", [](WeddingJob &job) { job.manualGroupEdits = true; } },
        { "two photos per angle", [](WeddingJob &job) { job.rules.sameAngleLimit = 2; } },
        { "no photo per angle", [](WeddingJob &job) { job.rules.sameAngleLimit = 0; } },
        { "a portrait job", [](WeddingJob &job) { job.shootingType = ShootingType::portrait; } },
    };
    for (const Case &c : cases) {
        WeddingJob job = repeatJob();
        c.change(job);
        const EngineState off = excluded(job, leads);
        // An empty map alone would not prove that the step was off, since a step that ran and
        // found no repeat leaves it empty too. checkSameFrame tells the two apart.
        EXPECT_TRUE(off.sameFrameOf.isEmpty()) << c.name;
        EXPECT_FALSE(off.checkSameFrame) << c.name;
    }

    WeddingJob job = repeatJob();
    job.manualGroupEdits = false;
    job.rules.sameAngleLimit = 1;
    EXPECT_EQ(excluded(job, leads).sameFrameOf.value(repeat), kept) << "edits false and a set limit of 1 run";
}

TEST(SimilarFrameExclusion, OffersNeitherExcludedCandidatesNorThoseAskingForMoreFrames)
{
    // Entering the repeat in angleExcluded takes it out of the comparison, while the step itself
    // still runs.
    const QList<QuotaCandidate> leads { { .id = repeat, .group = 1 } };
    EngineState state
        = excluded(repeatJob(), leads, [](EngineState &s) { s.angleExcluded.insert(repeat, 1); });
    EXPECT_TRUE(state.sameFrameOf.isEmpty());
    EXPECT_TRUE(state.checkSameFrame);

    WeddingJob job = repeatJob();
    // Both frames carry the same topic. Under DetailMode::more the repeat is then left alone,
    // however alike the frames are; the normal mode below matches them again.
    job.rules.details = DetailMode::more;
    job.manualTopics
        = std::map<QString, QList<Topic>> { { kept, { Topic::still } }, { repeat, { Topic::still } } };
    EXPECT_TRUE(excluded(job, leads).sameFrameOf.isEmpty());

    job.rules.details = DetailMode::normal;
    EXPECT_EQ(excluded(job, leads).sameFrameOf.value(repeat), kept) << "the same tags without the rule";

    job = repeatJob();
    // photos[0] is the kept frame. Its keep decision still stands, but with a read error it drops
    // out of the ranking, so the repeat has nothing to be matched with.
    job.photos[0].error = QStringLiteral("无法读取");
    EXPECT_TRUE(excluded(job, leads).sameFrameOf.isEmpty()) << "an unreadable keep is not ranked";
}

// Two candidates of one frame, x ranked first; x is listed in two burst groups.
TEST(SimilarFrameExclusion, AnIDListedInTwoGroupsTakesTheLaterGroupsIndex)
{
    const QString x = QStringLiteral("a/x.jpg"), y = QStringLiteral("a/y.jpg");
    WeddingJob job;
    job.photos = { Fixtures::shot(x, 0), Fixtures::shot(y, 1) };
    const QList<QuotaCandidate> leads { { .id = x, .group = 1, .priority = 2 }, { .id = y, .group = 0 } };

    // Groups count from 0 and the last one that lists x wins, so x gets 1 and y gets 0. Photos are
    // matched across groups, hence y is marked as a repeat of x, which ranks first.
    job.groups = { PhotoGroup { .photos = { x, y } }, PhotoGroup { .photos = { x } } };
    EXPECT_EQ(excluded(job, leads).sameFrameOf, (QHash<QString, QString> { { y, x } }))
        << "x counts in group 1, y in group 0: different groups";

    // Now x gets 0 and then 1, and y gets 1 as well. Frames of one group are not matched, so the
    // map stays empty.
    job.groups = { PhotoGroup { .photos = { x } }, PhotoGroup { .photos = { x, y } } };
    EXPECT_TRUE(excluded(job, leads).sameFrameOf.isEmpty()) << "both count in group 1";
}

TEST(SimilarFrameExclusion, RanksTheManualKeepsFirstThenTheCandidatesInOrder)
{
    const QString x = QStringLiteral("a/x.jpg"), y = QStringLiteral("a/y.jpg");
    WeddingJob job;
    job.photos = { Fixtures::shot(x, 0), Fixtures::shot(y, 1) };
    job.groups = { PhotoGroup { .photos = { x } }, PhotoGroup { .photos = { y } } };
    // y is a lead: it comes first and x repeats it, although x has the higher priority.
    EngineState state = excluded(job, { { .id = y, .group = 1 } }, [&](EngineState &s) {
        // Appended by hand so that x stands in the pool without being a lead. Even a priority of 9
        // does not lift it over the lead, so the entry runs from x to y.
        s.candidatePool.append(QuotaCandidate { .id = x, .group = 0, .priority = 9 });
    });
    EXPECT_EQ(state.sameFrameOf, (QHash<QString, QString> { { x, y } }));

    // The entry now runs the other way. x is not among the leads here; the keep decision alone
    // puts it ahead of them.
    job.decisions[x] = ManualChoice::keep;
    state = excluded(job, { { .id = y, .group = 1 } });
    EXPECT_EQ(state.sameFrameOf, (QHash<QString, QString> { { y, x } })) << "a manual keep comes first";
}

// The similar-groups order, key by key.
TEST(SimilarFrameExclusion, OrderKeyByKey)
{
    using CandidateOrder::openEyes;
    // Makes the named photo the sharper of the pair, which is what the detail key looks at.
    const auto sharper = [](EngineState &s, const QString &id) { s.photosByID[id].sharpness = 20; };
    // Together the rows fix this order: lead, wanted, eyes of priority faces, eyes of subjects,
    // detail, priority. A row ending in true expects y before x. Typically x has the advantage in
    // a lower key and y in a higher one, so y can only win if the higher key is asked first.
    CandidateOrder::expectOrder(Selection::similarGroupsBefore,
        CandidateOrder::lastKeys()
            + QList<CandidateOrder::Row> {
                { "detail before the priority",
                    [&](EngineState &s, auto &x, auto &y) {
                        x.priority = 5;
                        sharper(s, y.id);
                    },
                    true },
                { "no detail under an ignored focus rule",
                    [&](EngineState &s, auto &x, auto &y) {
                        // The same photos as in the row above, but with the focus rule ignored the
                        // detail key drops out and x wins on its priority of 5.
                        s.rules.technicalRules = QualityRules { .focus = QualityMode::ignore };
                        x.priority = 5;
                        sharper(s, y.id);
                    },
                    false },
                { "no detail when blur is preferred",
                    [&](EngineState &s, auto &x, auto &y) {
                        // A preference for blur switches the detail key off as well, so the
                        // priority decides for x again.
                        s.rules.blur = CreativeMode::prefer;
                        x.priority = 5;
                        sharper(s, y.id);
                    },
                    false },
                { "subjects' eyes before the detail, in any group",
                    [&](EngineState &s, auto &x, auto &y) {
                        sharper(s, x.id);
                        openEyes(s, y.id);
                    },
                    true },
                { "eyes not under an ignored eye rule",
                    [&](EngineState &s, auto &x, auto &y) {
                        // With the eye rule ignored, y's open eyes no longer count, and the
                        // detail, next in line, decides for x.
                        s.rules.technicalRules = QualityRules { .eyes = QualityMode::ignore };
                        sharper(s, x.id);
                        openEyes(s, y.id);
                    },
                    false },
                { "priority faces' eyes before all subjects' eyes",
                    [](EngineState &s, auto &x, auto &y) { CandidateOrder::yPriorityEyes(s, x.id, y.id); },
                    true },
                { "wanted before the eyes",
                    [&](EngineState &s, auto &x, auto &y) {
                        openEyes(s, x.id);
                        y.wanted = true;
                    },
                    true },
                { "a lead before wanted",
                    [](EngineState &s, auto &x, auto &y) {
                        x.wanted = true;
                        s.leadCandidates = { y };
                    },
                    true },
                { "without a photo: the priority after lead and wanted",
                    [&](EngineState &s, auto &x, auto &y) {
                        // Without a photo of y the detail of the two can't be compared, so x's
                        // sharpness is passed over and y's priority of 1 decides.
                        s.photosByID.remove(y.id);
                        sharper(s, x.id);
                        y.priority = 1;
                    },
                    true },
            });
}

} // namespace
