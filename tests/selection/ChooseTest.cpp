/*
 * Checks how `choose` accepts or refuses single candidates against a budget, and how the pool that
 * offers them is put together. The tests start from one small job, change its rules or topics, and
 * turn it into a state by `setUp` followed by `startChoiceCounts`, so that the manual keeps are
 * counted before the first choice. `choose` reads and updates that state, so its answer for a
 * photo depends on the calls before it. Group limits, requests for additional frames and the pool
 * are tested with tables of cases, with some fields of the state set by hand.
 */
#include "../grouping/SimilarityFixtures.h"

#include "selection/Choose.h"
#include "selection/EnginePhases.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Fixtures::shot;
using Selection::choose;
using Selection::EngineState;
using Selection::QuotaCandidate;

const QString keep1 = QStringLiteral("a/keep1.jpg");
const QString twin = QStringLiteral("a/twin.jpg");

// A job of one group: a kept frame, its twin a second later, and two more frames in other folders, so
// that only the twin repeats the kept frame.
WeddingJob twinJob()
{
    // The order of the photos matters to the tests below: index 1 is the twin and index 2 is
    // b/x.jpg, and some cases change them by index.
    WeddingJob job;
    job.photos = { shot(keep1, 0), shot(twin, 1), shot(QStringLiteral("b/x.jpg"), 5),
        shot(QStringLiteral("c/y.jpg"), 9) };
    // The group lists all four paths, so a choice from any folder counts against the same limit,
    // and the manual keep already takes one place in it.
    PhotoGroup group;
    for (const Photo &photo : std::as_const(job.photos))
        group.photos.append(photo.path);
    job.groups = { group };
    job.decisions[keep1] = ManualChoice::keep;
    return job;
}

EngineState stateFor(const WeddingJob &job)
{
    // The counts must start after `setUp`, from the job's decisions. Rules, topics and decisions
    // therefore have to be in the job before this is called; the tests that need another job build
    // another state.
    EngineState state = Selection::setUp(job);
    Selection::startChoiceCounts(state);
    return state;
}

// `group` is an index into the job's groups. The default of 0 fits every path of `twinJob`, also
// one added to its group without a photo. The other fields keep their defaults.
QuotaCandidate candidate(const QString &id, qsizetype group = 0)
{
    return QuotaCandidate { .id = id, .group = group };
}

// Everything `choose` may write.
struct ChoiceState {
    // Holds only what `choose` accepted. The manual keeps are missing here, although they do count
    // in `groups` and `delivered`.
    QSet<QString> chosen;
    QList<qsizetype> groups;
    QList<Photo> delivered;
    std::map<WeddingMoment, int> moments;
    QHash<QString, QString> sameFrame;
    bool operator==(const ChoiceState &) const = default;
};

// Copies the values, so later calls can't alter an earlier snapshot. The fields are filled by
// position and must stay in the order of `ChoiceState`.
ChoiceState snapshot(const EngineState &s)
{
    return { s.chosenIDs, s.groupCounts, s.deliveredPhotos, s.momentCounts, s.sameFrameOf };
}

// Covers what is counted before any choice is made. An unreadable keep counts nowhere, a keep
// without a photo takes a place in its group but isn't delivered, and a review decision is no
// keep.
TEST(Choose, StartsFromTheReadableManualKeeps)
{
    WeddingJob job = twinJob();
    Photo broken = shot(QStringLiteral("a/broken.jpg"), 3);
    broken.error = QStringLiteral("无法读取");
    job.photos.append(broken);
    job.groups[0].photos << broken.path << QStringLiteral("a/gone.jpg");
    // The kept photo is listed in a second group as well, to show that each group listing it
    // counts it while the total counts it once.
    job.groups.append(PhotoGroup { .photos = { keep1 } });
    job.decisions[broken.path] = ManualChoice::keep;
    job.decisions[QStringLiteral("a/gone.jpg")] = ManualChoice::keep; // no record: counts in its group only
    job.decisions[QStringLiteral("b/x.jpg")] = ManualChoice::review;

    const EngineState state = stateFor(job);
    EXPECT_EQ(state.confirmedKeepCount, 1);
    // Group 0 counts keep1 and the missing path but not the broken photo, which gives 2; group 1
    // counts keep1 again.
    EXPECT_EQ(state.groupCounts, (QList<qsizetype> { 2, 1 }));
    ASSERT_EQ(state.deliveredPhotos.size(), 1);
    EXPECT_EQ(state.deliveredPhotos[0].path, keep1);

    // Delivered photos are recorded for weddings only, so outside them the list stays empty in
    // spite of the manual keep.
    job.shootingType = ShootingType::portrait;
    EXPECT_TRUE(stateFor(job).deliveredPhotos.isEmpty());
}

// Each refusal has one cause: a full budget, an angle exclusion or a recorded repeat. The state
// must come out of all of them as it went in, or a refused candidate would use up room in its
// group or in the delivery.
TEST(Choose, RefusesWithoutChangingAnything)
{
    EngineState state = stateFor(twinJob());
    const QString x = QStringLiteral("b/x.jpg");
    const ChoiceState before = snapshot(state);
    EXPECT_FALSE(choose(state, candidate(x), 1)) << "the manual keep fills a budget of 1";
    EXPECT_FALSE(choose(state, candidate(x), 0));
    // The exclusion is placed by hand and removed again, so that the next refusal can only come
    // from the recorded repeat.
    state.angleExcluded.insert(x, 1);
    EXPECT_FALSE(choose(state, candidate(x), 10));
    state.angleExcluded.clear();
    state.sameFrameOf.insert(x, keep1);
    EXPECT_FALSE(choose(state, candidate(x), 10));
    // The snapshot includes `sameFrameOf`, so the entry inserted by the test has to go before the
    // comparison.
    state.sameFrameOf.clear();
    EXPECT_EQ(snapshot(state), before);

    EXPECT_TRUE(choose(state, candidate(x), 10));
    const ChoiceState after = snapshot(state);
    EXPECT_FALSE(choose(state, candidate(x), 10)) << "chosen already";
    EXPECT_EQ(snapshot(state), after);
    EXPECT_EQ(state.chosenIDs, QSet<QString> { x });
    // One place for the manual keep and one for the choice; the second, refused call for the same
    // photo added nothing.
    EXPECT_EQ(state.groupCounts, QList<qsizetype> { 2 });
    EXPECT_EQ(state.deliveredPhotos.size(), 2);
}

// The manual keep counts towards the limit of 2, so one choice fills the group and the next is
// refused although the budget of 10 has room.
TEST(Choose, StopsAGroupAtItsLimit)
{
    WeddingJob job = twinJob();
    job.rules.burstLimit = 2;
    EngineState state = stateFor(job);
    EXPECT_TRUE(choose(state, candidate(QStringLiteral("b/x.jpg")), 10));
    EXPECT_FALSE(choose(state, candidate(QStringLiteral("c/y.jpg")), 10));
    EXPECT_EQ(state.chosenIDs.size(), 1);
}

// Covers the comparison with delivered photos, which runs only while `checkSameFrame` is on. A
// repeat is refused and recorded under the photo it repeats, and that record alone refuses it
// later.
TEST(Choose, RecordsARepeatedWeddingFrameOnceAndRefusesItAfterwards)
{
    EngineState state = stateFor(twinJob());
    EXPECT_TRUE(choose(state, candidate(twin), 10)) << "no comparison before the similar-groups pass asks";

    // A new state is needed because the first one has already chosen the twin, and a chosen photo
    // is refused for that reason alone.
    state = stateFor(twinJob());
    state.checkSameFrame = true;
    EXPECT_FALSE(choose(state, candidate(twin), 10));
    EXPECT_EQ(state.sameFrameOf.value(twin), keep1);
    EXPECT_TRUE(state.chosenIDs.isEmpty());
    state.checkSameFrame = false;
    EXPECT_FALSE(choose(state, candidate(twin), 10)) << "refused as recorded, without a new comparison";

    // The frames must share their moments, their double exposure and, when blur is preferred, their blur.
    struct Case {
        // `change` edits the job before the state is built, and `repeated` says whether the twin
        // is then refused as a repeat.
        const char *name;
        std::function<void(WeddingJob &)> change;
        bool repeated;
    };
    const Case cases[] = {
        { "twin with a moment the keep lacks",
            [](WeddingJob &job) {
                job.manualTopics = { { { twin, { Topic::rings } } } };
            },
            false },
        { "keep with a moment the twin lacks",
            [](WeddingJob &job) {
                // The rule runs one way: a moment only the kept frame has doesn't save the twin,
                // because the twin would add nothing new. A moment only the twin has does.
                job.manualTopics = { { { keep1, { Topic::rings } } } };
            },
            true },
        { "twin double exposed",
            [](WeddingJob &job) {
                job.manualTopics = { { { twin, { Topic::doubleExposure } } } };
            },
            false },
        { "blurred twin, blur standard", [](WeddingJob &job) { job.photos[1].sharpness = 1; }, true },
        { "blurred twin, blur preferred",
            [](WeddingJob &job) {
                // The same blurred twin counts as a repeat in the case before; only the preference
                // for blur makes the difference in sharpness matter.
                job.photos[1].sharpness = 1;
                job.rules.blur = CreativeMode::prefer;
            },
            false },
        { "not a wedding", [](WeddingJob &job) { job.shootingType = ShootingType::portrait; }, false },
    };
    for (const Case &c : cases) {
        WeddingJob job = twinJob();
        c.change(job);
        state = stateFor(job);
        state.checkSameFrame = true;
        // Taken before the call, since the starting number differs: 1 for the wedding cases, 0 for
        // the portrait job.
        const qsizetype delivered = state.deliveredPhotos.size();
        EXPECT_EQ(!choose(state, candidate(twin), 10), c.repeated) << c.name;
        EXPECT_EQ(state.sameFrameOf.contains(twin), c.repeated) << c.name;
        // An absent shooting type means a wedding here. Elsewhere an accepted photo leaves
        // `deliveredPhotos` alone, so the expected growth is 0 even though the twin is chosen.
        const bool wedding = !job.shootingType;
        EXPECT_EQ(state.deliveredPhotos.size(), delivered + (wedding && !c.repeated ? 1 : 0)) << c.name;
    }
}

// Moments are counted from the manual keeps first and then with each accepted photo. One photo may
// raise several counts, here rings from 1 to 2 and vows from 0 to 1.
TEST(Choose, CountsTheMomentsOfDeliveredWeddingPhotos)
{
    WeddingJob job = twinJob();
    job.manualTopics
        = { { { QStringLiteral("b/x.jpg"), { Topic::rings, Topic::vows } }, { keep1, { Topic::rings } } } };
    // The path is in the group but has no photo, so it can be chosen while there is nothing to
    // deliver or to take moments from.
    job.groups[0].photos << QStringLiteral("a/gone.jpg");
    EngineState state = stateFor(job);
    EXPECT_EQ(state.momentCounts, (std::map<WeddingMoment, int> { { WeddingMoment::rings, 1 } }));
    EXPECT_TRUE(choose(state, candidate(QStringLiteral("b/x.jpg")), 10));
    EXPECT_EQ(state.momentCounts,
        (std::map<WeddingMoment, int> { { WeddingMoment::rings, 2 }, { WeddingMoment::vows, 1 } }));
    EXPECT_TRUE(choose(state, candidate(QStringLiteral("c/y.jpg")), 10)) << "no moments: nothing to count";
    EXPECT_TRUE(choose(state, candidate(QStringLiteral("a/gone.jpg")), 10)) << "no record: accepted";
    // keep1, b/x.jpg and c/y.jpg; the path without a photo isn't among them.
    EXPECT_EQ(state.deliveredPhotos.size(), 3);
    EXPECT_EQ(state.momentCounts.size(), 2);
}

// The burst limit alone rules an ordinary group, whatever the formal limit and the override say.
// In a portrait group the override comes before the formal limit, and without either the limit is
// 2, or less under a smaller burst limit.
TEST(Choose, GroupLimit)
{
    struct Case {
        const char *name;
        // Absent and 0 are different: an override of 0 closes the group, an absent one leaves the
        // decision to the other limits.
        std::optional<int> burst, formal, override;
        bool portrait;
        qsizetype limit;
    };
    // No limit is expressed as the largest value, so a count can be compared with it without a
    // special case.
    const qsizetype none = std::numeric_limits<qsizetype>::max();
    const Case cases[] = {
        { "no burst limit", {}, 1, 1, false, none },
        { "burst limit", 3, 1, 1, false, 3 },
        { "portrait group, nothing set", {}, {}, {}, true, 2 },
        { "portrait group under a burst limit of 1", 1, {}, {}, true, 1 },
        { "portrait group with a formal limit", 5, 4, {}, true, 4 },
        { "portrait group with an override", 5, 4, 3, true, 3 },
        { "override of 0", {}, 4, 0, true, 0 },
    };
    for (const Case &c : cases) {
        WeddingJob job = twinJob();
        job.rules.burstLimit = c.burst;
        job.rules.formalGroupLimit = c.formal;
        if (c.override)
            job.groupPortraitOverrides = { { { job.groups[0].id, *c.override } } };
        EngineState state = stateFor(job);
        // The group is marked on the finished state, which keeps the case independent of how
        // portrait groups are recognised.
        if (c.portrait)
            state.portraitGroups.insert(0);
        EXPECT_EQ(Selection::groupLimit(state, 0), c.limit) << c.name;
    }
}

// Tells when one more frame of a group is wanted for its own sake: a portrait limit above 1, a
// preference that fits the photo, or a minimum above 1 for something the photo shows.
TEST(Choose, RequestsAdditionalFrames)
{
    const QString x = QStringLiteral("b/x.jpg");
    struct Case {
        const char *name;
        std::function<void(WeddingJob &)> change;
        bool portrait;
        bool requests;
    };
    // Both values are captured by copy, because the returned function outlives the call that made
    // it. It replaces all manual topics of the job, leaving only those of `x`.
    const auto tagged = [x](QList<Topic> topics) {
        return [x, topics](WeddingJob &job) { job.manualTopics = { { { x, topics } } }; };
    };
    const Case cases[] = {
        { "nothing asks", [](WeddingJob &) {}, false, false },
        { "portrait group, no limit set", [](WeddingJob &) {}, true, false },
        { "formal limit 1", [](WeddingJob &job) { job.rules.formalGroupLimit = 1; }, true, false },
        { "formal limit 2", [](WeddingJob &job) { job.rules.formalGroupLimit = 2; }, true, true },
        { "formal limit 2, not a portrait group", [](WeddingJob &job) { job.rules.formalGroupLimit = 2; },
            false, false },
        { "override 2 over formal 1",
            [](WeddingJob &job) {
                // With the formal limit of 1 alone the answer is no; the override of 2 replaces it
                // and turns the answer to yes.
                job.rules.formalGroupLimit = 1;
                job.groupPortraitOverrides = { { { job.groups[0].id, 2 } } };
            },
            true, true },
        { "more still lifes",
            [&](WeddingJob &job) {
                tagged({ Topic::still })(job);
                job.rules.details = DetailMode::more;
            },
            false, true },
        { "subject asked for more",
            [&](WeddingJob &job) {
                tagged({ Topic::rings })(job);
                job.rules.subjectPreferences = { { { Topic::rings, DetailMode::more } } };
            },
            false, true },
        { "double exposure preferred",
            [&](WeddingJob &job) {
                tagged({ Topic::doubleExposure })(job);
                job.rules.doubleExposure = CreativeMode::prefer;
            },
            false, true },
        { "double exposure unset", tagged({ Topic::doubleExposure }), false, false },
        { "black and white preferred",
            [](WeddingJob &job) {
                job.photos[2].monochrome = true;
                job.rules.bw = CreativeMode::prefer;
            },
            false, true },
        { "blur preferred",
            [](WeddingJob &job) {
                job.photos[2].sharpness = 1;
                job.rules.blur = CreativeMode::prefer;
            },
            false, true },
        { "topic minimum 2",
            [&](WeddingJob &job) {
                tagged({ Topic::rings })(job);
                job.rules.topicMinimums = { { { Topic::rings, 2 } } };
            },
            false, true },
        { "moment minimum 1",
            [&](WeddingJob &job) {
                // A minimum of 1 can be met by a single frame, so it is no reason for an
                // additional one; 2 is the smallest that asks.
                tagged({ Topic::rings })(job);
                job.rules.momentMinimums = { { { WeddingMoment::rings, 1 } } };
            },
            false, false },
        { "moment minimum 2",
            [&](WeddingJob &job) {
                tagged({ Topic::rings })(job);
                job.rules.momentMinimums = { { { WeddingMoment::rings, 2 } } };
            },
            false, true },
        { "section minimum 2",
            [&](WeddingJob &job) {
                // A photo tagged with rings counts for the ceremony section, so this minimum
                // applies to it, while the same minimum for the banquet doesn't.
                tagged({ Topic::rings })(job);
                job.rules.sectionMinimums = { { { WeddingSection::ceremony, 2 } } };
            },
            false, true },
        { "other section minimum 2",
            [&](WeddingJob &job) {
                tagged({ Topic::rings })(job);
                job.rules.sectionMinimums = { { { WeddingSection::banquet, 2 } } };
            },
            false, false },
    };
    for (const Case &c : cases) {
        WeddingJob job = twinJob();
        c.change(job);
        EngineState state = stateFor(job);
        if (c.portrait)
            state.portraitGroups.insert(0);
        EXPECT_EQ(Selection::requestsAdditionalFrames(state, x, 0), c.requests) << c.name;
    }

    // The topic and the minimum of 2 would be enough for a photo of the job, so only the absent
    // photo can explain the refusal.
    WeddingJob job = twinJob();
    job.rules.topicMinimums = { { { Topic::rings, 2 } } };
    job.manualTopics = { { { QStringLiteral("a/gone.jpg"), { Topic::rings } } } };
    EXPECT_FALSE(Selection::requestsAdditionalFrames(stateFor(job), QStringLiteral("a/gone.jpg"), 0))
        << "no photo record";
}

// Leads and companions enter the pool unconditionally and in that order. An alternate needs a
// reason: it is wanted, similar frames may fill the delivery, or it serves a minimum above 1.
// Admitted alternates keep their own order.
TEST(Choose, PoolTakesLeadsCompanionsThenEligibleAlternates)
{
    const QString x = QStringLiteral("b/x.jpg"), y = QStringLiteral("c/y.jpg");
    const QuotaCandidate lead { .id = keep1 }, companion { .id = QStringLiteral("a/twin.jpg") };
    const QuotaCandidate wanted { .id = QStringLiteral("a/gone.jpg"), .wanted = true };
    const QuotaCandidate plain { .id = x }, ring { .id = y };
    struct Case {
        const char *name;
        std::function<void(Rules &)> change;
        QList<QString> alternates;
    };
    const Case cases[] = {
        { "nothing asks", [](Rules &) {}, { wanted.id } },
        { "fill under a target",
            [](Rules &rules) {
                rules.fillWithSimilar = true;
                rules.quantity = QuantityMode::target;
            },
            { x, wanted.id, y } },
        { "fill under a range",
            [](Rules &rules) {
                rules.fillWithSimilar = true;
                rules.quantity = QuantityMode::range;
            },
            { x, wanted.id, y } },
        { "fill under a cap",
            [](Rules &rules) {
                // A cap sets no number to reach, so there is nothing to fill and the permission
                // for similar frames has no effect.
                rules.fillWithSimilar = true;
                rules.quantity = QuantityMode::cap;
            },
            { wanted.id } },
        { "topic minimum 1",
            [](Rules &rules) {
                rules.topicMinimums = { { { Topic::rings, 1 } } };
            },
            { wanted.id } },
        { "topic minimum 2",
            [](Rules &rules) {
                rules.topicMinimums = { { { Topic::rings, 2 } } };
            },
            { wanted.id, y } },
        { "moment minimum 2",
            [](Rules &rules) {
                rules.momentMinimums = { { { WeddingMoment::rings, 2 } } };
            },
            { wanted.id, y } },
        { "section minimum 2",
            [](Rules &rules) {
                rules.sectionMinimums = { { { WeddingSection::ceremony, 2 } } };
            },
            { wanted.id, y } },
    };
    for (const Case &c : cases) {
        WeddingJob job = twinJob();
        // Only c/y.jpg shows rings, so the minimums below can admit `ring` but never `plain`.
        job.manualTopics = { { { y, { Topic::rings } } } };
        c.change(job.rules);
        EngineState state = stateFor(job);
        // The three lists are placed by hand and must be complete before the pool is built from
        // them.
        state.leadCandidates = { lead };
        state.companionCandidates = { companion };
        state.alternateCandidates = { plain, wanted, ring };
        Selection::buildCandidatePool(state);
        QList<QString> pool;
        for (const QuotaCandidate &member : std::as_const(state.candidatePool))
            pool.append(member.id);
        EXPECT_EQ(pool, (QList<QString> { keep1, companion.id } + c.alternates)) << c.name;
        // The wanted alternates are also listed on their own, and that list stays the same when
        // other alternates join the pool.
        EXPECT_EQ(state.wantedAlternates, QList<QuotaCandidate> { wanted }) << c.name;
        EXPECT_EQ(state.candidateByID.size(), pool.size()) << c.name;
    }
}

} // namespace
