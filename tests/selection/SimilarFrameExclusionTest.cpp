#include "../grouping/SimilarityFixtures.h"
#include "SelectionFixtures.h"

#include "selection/Choose.h"
#include "selection/EnginePhases.h"
#include "selection/SimilarFrameExclusion.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Fixtures::shot;
using Selection::EngineState;
using Selection::QuotaCandidate;

const QString keep1 = QStringLiteral("a/keep1.jpg");
const QString twin = QStringLiteral("a/twin.jpg");

// A wedding frame kept by the photographer and its twin a second later in another burst group, the twin
// a candidate.
WeddingJob twinJob()
{
    WeddingJob job;
    job.photos = { shot(keep1, 0), shot(twin, 1) };
    job.groups = { PhotoGroup { .photos = { keep1 } }, PhotoGroup { .photos = { twin } } };
    job.decisions[keep1] = ManualChoice::keep;
    return job;
}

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
    const QList<QuotaCandidate> leads { { .id = twin, .group = 1 } };
    const EngineState state = excluded(twinJob(), leads);
    EXPECT_EQ(state.sameFrameOf, (QHash<QString, QString> { { twin, keep1 } }));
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
        WeddingJob job = twinJob();
        c.change(job);
        const EngineState off = excluded(job, leads);
        EXPECT_TRUE(off.sameFrameOf.isEmpty()) << c.name;
        EXPECT_FALSE(off.checkSameFrame) << c.name;
    }

    WeddingJob job = twinJob();
    job.manualGroupEdits = false;
    job.rules.sameAngleLimit = 1;
    EXPECT_EQ(excluded(job, leads).sameFrameOf.value(twin), keep1) << "edits false and a set limit of 1 run";
}

TEST(SimilarFrameExclusion, OffersNeitherExcludedCandidatesNorThoseAskingForMoreFrames)
{
    const QList<QuotaCandidate> leads { { .id = twin, .group = 1 } };
    EngineState state = excluded(twinJob(), leads, [](EngineState &s) { s.angleExcluded.insert(twin, 1); });
    EXPECT_TRUE(state.sameFrameOf.isEmpty());
    EXPECT_TRUE(state.checkSameFrame);

    WeddingJob job = twinJob();
    job.rules.details = DetailMode::more;
    job.manualTopics
        = std::map<QString, QList<Topic>> { { keep1, { Topic::still } }, { twin, { Topic::still } } };
    EXPECT_TRUE(excluded(job, leads).sameFrameOf.isEmpty());

    job.rules.details = DetailMode::normal;
    EXPECT_EQ(excluded(job, leads).sameFrameOf.value(twin), keep1) << "the same tags without the rule";

    job = twinJob();
    job.photos[0].error = QStringLiteral("无法读取");
    EXPECT_TRUE(excluded(job, leads).sameFrameOf.isEmpty()) << "an unreadable keep is not ranked";
}

// Two candidates of one frame, x ranked first; x is listed in two burst groups.
TEST(SimilarFrameExclusion, AnIDListedInTwoGroupsTakesTheLaterGroupsIndex)
{
    const QString x = QStringLiteral("a/x.jpg"), y = QStringLiteral("a/y.jpg");
    WeddingJob job;
    job.photos = { shot(x, 0), shot(y, 1) };
    const QList<QuotaCandidate> leads { { .id = x, .group = 1, .priority = 2 }, { .id = y, .group = 0 } };

    job.groups = { PhotoGroup { .photos = { x, y } }, PhotoGroup { .photos = { x } } };
    EXPECT_EQ(excluded(job, leads).sameFrameOf, (QHash<QString, QString> { { y, x } }))
        << "x counts in group 1, y in group 0: different groups";

    job.groups = { PhotoGroup { .photos = { x } }, PhotoGroup { .photos = { x, y } } };
    EXPECT_TRUE(excluded(job, leads).sameFrameOf.isEmpty()) << "both count in group 1";
}

TEST(SimilarFrameExclusion, RanksTheManualKeepsFirstThenTheCandidatesInOrder)
{
    const QString x = QStringLiteral("a/x.jpg"), y = QStringLiteral("a/y.jpg");
    WeddingJob job;
    job.photos = { shot(x, 0), shot(y, 1) };
    job.groups = { PhotoGroup { .photos = { x } }, PhotoGroup { .photos = { y } } };
    // y is a lead: it comes first and x repeats it, although x has the higher priority.
    EngineState state = excluded(job, { { .id = y, .group = 1 } }, [&](EngineState &s) {
        s.candidatePool.append(QuotaCandidate { .id = x, .group = 0, .priority = 9 });
    });
    EXPECT_EQ(state.sameFrameOf, (QHash<QString, QString> { { x, y } }));

    job.decisions[x] = ManualChoice::keep;
    state = excluded(job, { { .id = y, .group = 1 } });
    EXPECT_EQ(state.sameFrameOf, (QHash<QString, QString> { { y, x } })) << "a manual keep comes first";
}

// The similar-groups order, key by key: each row makes y win by one key while every later key favours x.
TEST(SimilarFrameExclusion, OrderKeyByKey)
{
    const QString xID = QStringLiteral("p/x.jpg"), yID = QStringLiteral("p/y.jpg");
    WeddingJob job;
    job.photos = { photoWith({}, xID), photoWith({}, yID) };
    job.groups = { PhotoGroup { .photos = { xID } }, PhotoGroup { .photos = { yID } } };
    struct Case {
        const char *name;
        std::function<void(EngineState &, QuotaCandidate &, QuotaCandidate &)> change;
        bool yFirst;
    };
    const auto openEyes = [](EngineState &state, const QString &id) {
        state.photosByID[id].faces = { openFace(0.4, 0.4, 0.2, 0.25) };
    };
    const auto sharper = [](EngineState &s, const QString &id) { s.photosByID[id].sharpness = 20; };
    const Case cases[] = {
        { "ties fall to the id", [](auto &, auto &, auto &) {}, false },
        { "the earlier group before the id",
            [](auto &, auto &x, auto &y) {
                x.group = 1;
                y.group = 0;
            },
            true },
        { "priority before the group",
            [](auto &, auto &x, auto &y) {
                x.group = 0;
                y.group = 1;
                y.priority = 2;
            },
            true },
        { "detail before the priority",
            [&](EngineState &s, auto &x, auto &y) {
                x.priority = 5;
                sharper(s, y.id);
            },
            true },
        { "no detail under an ignored focus rule",
            [&](EngineState &s, auto &x, auto &y) {
                s.rules.technicalRules = QualityRules { .focus = QualityMode::ignore };
                x.priority = 5;
                sharper(s, y.id);
            },
            false },
        { "no detail when blur is preferred",
            [&](EngineState &s, auto &x, auto &y) {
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
                s.rules.technicalRules = QualityRules { .eyes = QualityMode::ignore };
                sharper(s, x.id);
                openEyes(s, y.id);
            },
            false },
        { "priority faces' eyes before all subjects' eyes",
            [&](EngineState &s, auto &x, auto &y) {
                openEyes(s, x.id);
                openEyes(s, y.id);
                s.photosByID[x.id].faces.append(openFace(0.1, 0.1, 0.2, 0.25));
                s.priorityFacesByID[y.id] = s.photosByID[y.id].faces;
                s.priorityRefCount[y.id] = 1;
            },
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
                s.photosByID.remove(y.id);
                sharper(s, x.id);
                y.priority = 1;
            },
            true },
    };
    for (const Case &c : cases) {
        EngineState state = Selection::setUp(job);
        QuotaCandidate x { .id = xID }, y { .id = yID };
        c.change(state, x, y);
        EXPECT_EQ(Selection::similarGroupsBefore(state, y, x), c.yFirst) << c.name;
        EXPECT_EQ(Selection::similarGroupsBefore(state, x, y), !c.yFirst) << c.name;
    }
}

} // namespace
