/*
 * Checks which photos are ruled out because their camera position already has enough frames, and
 * which limit is recorded for them. A fixture builds a row of like frames, puts candidates into
 * the engine state in place of the scoring phase, builds the pool and runs the pass. The tests
 * change the job or the state beforehand and compare the resulting map from path to limit. The
 * order in which candidates compete for the places is checked on pairs, and the last test runs the
 * real phases up to the choice setup.
 */
#include "../grouping/SimilarityFixtures.h"
#include "CandidateOrderTable.h"
#include "SelectionFixtures.h"

#include "selection/Choose.h"
#include "selection/EnginePhases.h"
#include "selection/SameAngleExclusion.h"

#include <gtest/gtest.h>

#include <QUuid>

#include <functional>

namespace {

using Selection::EngineState;
using Selection::QuotaCandidate;

// Frame numbers start at 1 while photo and group indexes start at 0, so path(2) is photo 1 in
// group 1.
QString path(int i)
{
    return QStringLiteral("a/%1.jpg").arg(i);
}

// Frames a/1 .. a/n of one camera position, a second apart, each in a burst group of its own; a/1 is the
// photographer's keep and the others, those without a decision, are candidates, better the earlier they
// come.
struct AngleShoot {
    WeddingJob job;

    explicit AngleShoot(int n)
    {
        for (int i = 1; i <= n; ++i) {
            job.photos.append(Fixtures::shot(path(i), i));
            // Photo and group are added together, so one index serves both, which excluded()
            // relies on. The group ids are random, so an override has to take its key from the
            // job.
            job.groups.append(PhotoGroup { .id = QUuid::createUuid(), .photos = { path(i) } });
        }
        // The keep takes up one place of the limit; with a limit of 1 nothing is left for the
        // candidates.
        job.decisions[path(1)] = ManualChoice::keep;
    }

    void tag(Topic topic)
    {
        // Creates the map anew, so topics set earlier are dropped.
        job.manualTopics.emplace();
        for (const Photo &photo : std::as_const(job.photos))
            job.manualTopics->insert_or_assign(photo.path, QList<Topic> { topic });
    }

    // The exclusions after the pass; `adjust` changes the state it starts from.
    QHash<QString, int> excluded(const std::function<void(EngineState &)> &adjust = {}) const
    {
        // Each call sets up a new state from the job, so a test can change the job and ask again.
        EngineState state = Selection::setUp(job);
        // A photo with any decision is no candidate. With a/1 decided, a/2 gets priority 9, a/3
        // gets 8 and a/4 gets 7, which is why the exclusions start from the end of the row.
        for (qsizetype g = 0; g < job.photos.size(); ++g)
            if (!job.decisions.contains(job.photos[g].path))
                state.leadCandidates.append(QuotaCandidate {
                    .id = job.photos[g].path, .group = g, .priority = 10.0 - double(g), .wanted = true });
        // Runs after the candidates are in and before the pool is built, so a change to either the
        // groups or the candidates still counts.
        if (adjust)
            adjust(state);
        // The candidates were added as lead candidates and have to be gathered into the pool
        // before the pass.
        Selection::buildCandidatePool(state);
        Selection::excludeSameAngles(state);
        return state.angleExcluded;
    }
};

// Both ends are included, and each path maps to the limit that shut it out, not to the number of
// frames over it: (2, 4, 1) gives a/2, a/3 and a/4, each with 1.
QHash<QString, int> excludedFrom(int first, int last, int limit)
{
    QHash<QString, int> result;
    for (int i = first; i <= last; ++i)
        result.insert(path(i), limit);
    return result;
}

// Group 0, which holds the manual keep, is not among them. In a shoot of four frames the indexes 4
// and 5 match no group and must do no harm.
const auto peopleGroups = [](EngineState &state) { state.portraitGroups = { 1, 2, 3, 4, 5 }; };

// In these shoots of four the first excluded frame shows the limit at work: with 3, the kept a/1
// and the candidates a/2 and a/3 fill the places and a/4 is out.
TEST(SameAngleExclusion, LimitCountsTheManualKeepsAndRisesOnlyWithoutASetLimit)
{
    struct Case {
        const char *name;
        std::function<void(WeddingJob &)> change;
        std::function<void(EngineState &)> adjust;
        QHash<QString, int> expected;
    };
    // Gives every group of the job the same override. The returned function copies the limit,
    // because the parameter is gone by the time it is called.
    const auto overrides = [](int limit) {
        return [limit](WeddingJob &job) {
            job.groupPortraitOverrides.emplace();
            for (const PhotoGroup &group : std::as_const(job.groups))
                job.groupPortraitOverrides->insert_or_assign(group.id, limit);
        };
    };
    // An empty expected map means that nothing is excluded, as with a set limit of 0 or less. In
    // the case of the review decision a/1 is neither a candidate nor a keep, so a/2 takes the
    // single place and a/3 and a/4 are out.
    const Case cases[] = {
        { "limit 1 with a manual keep", {}, {}, excludedFrom(2, 4, 1) },
        { "people groups with an override of 3", overrides(3), peopleGroups, excludedFrom(4, 4, 3) },
        { "the override under a set limit of 1",
            [&](WeddingJob &job) {
                overrides(3)(job);
                // The set limit wins over the override of 3.
                job.rules.sameAngleLimit = 1;
            },
            peopleGroups, excludedFrom(2, 4, 1) },
        { "an override outside the people groups", overrides(3), {}, excludedFrom(2, 4, 1) },
        { "the formal-group limit of people groups", [](WeddingJob &job) { job.rules.formalGroupLimit = 2; },
            peopleGroups, excludedFrom(3, 4, 2) },
        { "no override and no formal-group limit", {}, peopleGroups, excludedFrom(2, 4, 1) },
        { "overrides naming unknown groups",
            [](WeddingJob &job) {
                // A new random id, which matches none of the job's groups.
                job.groupPortraitOverrides = std::map<QUuid, int> { { QUuid::createUuid(), 5 } };
            },
            peopleGroups, excludedFrom(2, 4, 1) },
        { "negative limits lower nothing",
            [&](WeddingJob &job) {
                // The base limit of 1 stands against both -4 and -2. This differs from a negative
                // set limit, which ends the exclusion.
                overrides(-4)(job);
                job.rules.formalGroupLimit = -2;
            },
            peopleGroups, excludedFrom(2, 4, 1) },
        { "a set limit of 2", [](WeddingJob &job) { job.rules.sameAngleLimit = 2; }, {},
            excludedFrom(3, 4, 2) },
        { "a set limit of 0", [](WeddingJob &job) { job.rules.sameAngleLimit = 0; }, {}, {} },
        { "a negative set limit", [](WeddingJob &job) { job.rules.sameAngleLimit = -1; }, {}, {} },
        { "commerce", [](WeddingJob &job) { job.shootingType = ShootingType::commerce; }, {}, {} },
        { "animals", [](WeddingJob &job) { job.shootingType = ShootingType::animal; }, {}, {} },
        { "plants", [](WeddingJob &job) { job.shootingType = ShootingType::plant; }, {}, {} },
        { "landscape", [](WeddingJob &job) { job.shootingType = ShootingType::landscape; }, {},
            excludedFrom(2, 4, 1) },
        { "two keeps over a limit of 1", [](WeddingJob &job) { job.decisions[path(2)] = ManualChoice::keep; },
            {}, excludedFrom(3, 4, 1) },
        { "a review decision is no keep",
            [](WeddingJob &job) { job.decisions[path(1)] = ManualChoice::review; }, {},
            excludedFrom(3, 4, 1) },
    };
    for (const Case &c : cases) {
        // A new shoot for each case, so that no change carries over to the next.
        AngleShoot shoot(4);
        // Cases that change nothing hold an empty function, and calling that would throw.
        if (c.change)
            c.change(shoot.job);
        EXPECT_EQ(shoot.excluded(c.adjust), c.expected) << c.name;
    }
}

TEST(SameAngleExclusion, WeddingMomentMinimumsRaiseTheLimit)
{
    AngleShoot shoot(7);
    shoot.tag(Topic::vows);
    // The vows minimum becomes the limit of 4: a/1 is kept, a/2 to a/4 fit, and a/5 to a/7 are
    // out. The negative minimum for rings has no effect.
    shoot.job.rules.momentMinimums = std::map<WeddingMoment, int> { { WeddingMoment::vows, 4 },
        { WeddingMoment::tea, 9 }, { WeddingMoment::rings, -3 } };
    EXPECT_EQ(shoot.excluded(), excludedFrom(5, 7, 4)) << "a tea minimum raises nothing: no photo has tea";

    shoot.job.rules.sameAngleLimit = 2;
    // The set limit holds even though the minimum asks for 4, so a/1 and a/2 fill it.
    EXPECT_EQ(shoot.excluded(), excludedFrom(3, 7, 2));

    // Has to go before the type is changed, or the limit of 2 would decide the result and hide the
    // effect of the type.
    shoot.job.rules.sameAngleLimit.reset();
    shoot.job.shootingType = ShootingType::event;
    EXPECT_EQ(shoot.excluded(), excludedFrom(2, 7, 1)) << "moments count at weddings only";
}

TEST(SameAngleExclusion, CreativeKeepsLeaveTheGroupsUnlessALimitIsSet)
{
    AngleShoot shoot(4);
    // Without the manual keep all four frames are candidates.
    shoot.job.decisions.clear();
    // With this rule, frames tagged as stills count as creative keeps.
    shoot.job.rules.details = DetailMode::more;
    const auto stills = [&](QList<int> which) {
        // Starts a new map, so each call replaces the tags of the one before.
        shoot.job.manualTopics.emplace();
        for (int i : which)
            shoot.job.manualTopics->insert_or_assign(path(i), QList<Topic> { Topic::still });
    };
    stills({ 1, 3 });
    EXPECT_EQ(shoot.excluded(), excludedFrom(4, 4, 1)) << "left: a/2 and a/4";

    // Only a/2 is without the tag now.
    stills({ 1, 3, 4 });
    EXPECT_TRUE(shoot.excluded().isEmpty()) << "a group left with one id is dropped";

    shoot.job.rules.sameAngleLimit = 1;
    // All four frames compete again: a/1 has the highest priority, 10, and takes the one place.
    EXPECT_EQ(shoot.excluded(), excludedFrom(2, 4, 1)) << "a set limit counts the creative keeps";
}

TEST(SameAngleExclusion, EachCameraPositionHasItsOwnLimit)
{
    // Two camera positions: a/1 .. a/3, then after a pause a/4 .. a/6 under a people override.
    AngleShoot shoot(6);
    // Indexes 3 to 5 are a/4 to a/6, moved to 1003, 1004 and 1005, far behind the first three.
    for (int i = 3; i < 6; ++i)
        shoot.job.photos[i].captured = 1000.0 + i;
    // The group of a/5. One people group with an override is enough to raise the limit of its
    // whole camera position.
    shoot.job.groupPortraitOverrides = std::map<QUuid, int> { { shoot.job.groups[4].id, 2 } };
    const QHash<QString, int> excluded
        = shoot.excluded([](EngineState &state) { state.portraitGroups = { 4 }; });
    QHash<QString, int> expected = excludedFrom(2, 3, 1);
    // The second position has no manual keep, so a/4 and a/5 take its two places and a/6 is out.
    expected.insert(path(6), 2);
    EXPECT_EQ(excluded, expected);
}

// The same-angle order, key by key.
TEST(SameAngleExclusion, OrderKeyByKey)
{
    using CandidateOrder::openEyes;
    const auto people = [](EngineState &state) { state.portraitGroups = { 0, 1 }; };
    // A row that ends in true expects y to come before x. Such rows give x the advantage in a
    // lower key and y in a higher one, so the result shows which key is asked first.
    CandidateOrder::expectOrder(Selection::sameAngleBefore,
        CandidateOrder::lastKeys()
            + QList<CandidateOrder::Row> {
                { "local score before the priority",
                    [](EngineState &s, auto &x, auto &y) {
                        x.priority = 5;
                        s.localScores[y.id] = 1;
                    },
                    true },
                { "wanted before the local score",
                    [](EngineState &s, auto &x, auto &y) {
                        s.localScores[x.id] = 5;
                        y.wanted = true;
                    },
                    true },
                { "subjects' eyes in people groups before wanted",
                    [&](EngineState &s, auto &x, auto &y) {
                        people(s);
                        x.wanted = true;
                        openEyes(s, y.id);
                    },
                    true },
                { "eyes only when both are people groups",
                    [&](EngineState &s, auto &x, auto &y) {
                        // With one people group out of two the eyes are not compared, so the
                        // wanted x stays ahead of y in spite of y's open eyes.
                        s.portraitGroups = { 1 };
                        x.wanted = true;
                        openEyes(s, y.id);
                    },
                    false },
                { "eyes not under an ignored eye rule",
                    [&](EngineState &s, auto &x, auto &y) {
                        people(s);
                        s.rules.technicalRules = QualityRules { .eyes = QualityMode::ignore };
                        x.wanted = true;
                        openEyes(s, y.id);
                    },
                    false },
                { "priority faces' eyes before all subjects' eyes",
                    [&](EngineState &s, auto &x, auto &y) {
                        people(s);
                        CandidateOrder::yPriorityEyes(s, x.id, y.id);
                    },
                    true },
                { "without a photo: the priority alone",
                    [](EngineState &s, auto &x, auto &y) {
                        // When one of the two has no photo, the wanted mark and the local score
                        // are passed over: y wins by priority 1 against an x that has both.
                        s.photosByID.remove(y.id);
                        x.wanted = true;
                        s.localScores[x.id] = 5;
                        y.priority = 1;
                    },
                    true },
                { "without a photo: then the group",
                    [](EngineState &s, auto &x, auto &) {
                        // The priorities are equal here, so the group decides, and the wanted mark
                        // of x still doesn't count.
                        s.photosByID.remove(x.id);
                        x.wanted = true;
                        x.group = 1;
                    },
                    true },
            });
}

TEST(SameAngleExclusion, TheChoiceSetUpExcludesBeforeTheMomentMinimumsChoose)
{
    AngleShoot shoot(4);
    shoot.tag(Topic::vows);
    // Drops the manual keep, so the vows minimum has to be met from the candidates.
    shoot.job.decisions.clear();
    EngineState state = Selection::setUp(shoot.job);
    Selection::matchPriorityFaces(state);
    Selection::routeTechnicalRules(state);
    Selection::scoreAndRank(state);
    // Runs both the exclusion and the moment minimums. In the opposite order a minimum could
    // choose a frame that the exclusion then rules out.
    Selection::setUpChoice(state);
    ASSERT_EQ(state.angleExcluded.size(), 3);
    ASSERT_EQ(state.chosenIDs.size(), 1) << "one vows photo for its minimum of 1";
    // Reading the first element needs a set that isn't empty, which the assertion above makes sure
    // of.
    const QString chosen = *state.chosenIDs.cbegin();
    EXPECT_FALSE(state.angleExcluded.contains(chosen));
    EXPECT_EQ(state.momentPicks, (QHash<QString, WeddingMoment> { { chosen, WeddingMoment::vows } }));
    EXPECT_TRUE(state.checkSameFrame);
}

} // namespace
