/*
 * Drives the pass that adds photos until each wedding moment has its minimum, on a state made by
 * the engine's own earlier phases. MomentShoot collects tagged photos with a priority and a burst
 * group, and filled() turns them into candidates, runs the phases in their required order and ends
 * with fillMomentMinimums. The tests then read the delivered photos in order, the moment each pick
 * was made for, and the sorted candidate list of a moment. Since filled() does not alter the
 * shoot, a test can change the job and run it again.
 */
#include "SelectionFixtures.h"

#include "selection/Choose.h"
#include "selection/EnginePhases.h"
#include "selection/MomentMinimums.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

using Selection::EngineState;
using Selection::QuotaCandidate;

// A wedding of tagged photos, each a candidate with its priority unless decided.
struct MomentShoot {
    TaggedJob tagged;
    // Entry i here and in groups belongs to tagged.job.photos[i]. filled() reads all three with
    // one index, so photos must be added through add() alone.
    QList<double> priorities;
    QList<qsizetype> groups;

    // Into a burst group of its own, or into the existing group `group`.
    void add(const QString &path, const QList<Topic> &topics, double priority = 0, qsizetype group = -1)
    {
        tagged.add(path, topics);
        // The new group's index is the size before the append. A group passed in by the caller
        // must already exist, as it is used as an index without a check.
        if (group < 0) {
            group = tagged.job.groups.size();
            tagged.job.groups.append(PhotoGroup {});
        }
        tagged.job.groups[group].photos.append(path);
        priorities.append(priority);
        groups.append(group);
    }

    // The limit is set after the setup phases and just before the pass, and adjust runs last, so a
    // test can alter a state that is otherwise complete.
    EngineState filled(qsizetype limit = 1000, const std::function<void(EngineState &)> &adjust = {}) const
    {
        EngineState state = Selection::setUp(tagged.job);
        const QList<Photo> &photos = tagged.job.photos;
        // Photos with a manual decision are not offered as candidates; a manual keep reaches the
        // delivered photos through the job's decisions instead.
        for (qsizetype i = 0; i < photos.size(); ++i)
            if (!tagged.job.decisions.contains(photos[i].path))
                state.leadCandidates.append(
                    QuotaCandidate { .id = photos[i].path, .group = groups[i], .priority = priorities[i] });
        // The pool is built from the lead candidates, so they have to be complete by now.
        Selection::buildCandidatePool(state);
        Selection::startChoiceCounts(state);
        state.deliveryLimit = limit;
        if (adjust)
            adjust(state);
        Selection::fillMomentMinimums(state);
        return state;
    }
};

// Order is kept, so the expected lists check the sequence of picks too; manual keeps stand before
// them.
QList<QString> delivered(const EngineState &state)
{
    QList<QString> paths;
    for (const Photo &photo : state.deliveredPhotos)
        paths.append(photo.path);
    return paths;
}

// Four tea photos, two of the vows and one of the rings, best first within each moment.
MomentShoot teaVowsRings()
{
    MomentShoot shoot;
    // Tea gets priorities 9, 8, 7 and 6, all above the vows with 5 and 4 and the rings with 3.
    // Serving by priority alone would therefore deliver all the tea first.
    for (int i = 1; i <= 4; ++i)
        shoot.add(QStringLiteral("tea/%1.jpg").arg(i), { Topic::tea }, 10 - i);
    shoot.add(QStringLiteral("vows/1.jpg"), { Topic::vows }, 5);
    shoot.add(QStringLiteral("vows/2.jpg"), { Topic::vows }, 4);
    shoot.add(QStringLiteral("rings/1.jpg"), { Topic::rings }, 3);
    return shoot;
}

TEST(MomentMinimums, LevelByLevelUpToEachMomentsMinimum)
{
    MomentShoot shoot = teaVowsRings();
    // Vows and rings have no minimum of their own and fall back to one each, so 3 + 1 + 1 = 5
    // photos are picked.
    shoot.tagged.job.rules.momentMinimums = std::map<WeddingMoment, int> { { WeddingMoment::tea, 3 } };
    EngineState state = shoot.filled();
    EXPECT_EQ(delivered(state),
        (QList<QString> { "tea/1.jpg", "vows/1.jpg", "rings/1.jpg", "tea/2.jpg", "tea/3.jpg" }))
        << "level 0 serves every moment, levels 1 and 2 only tea";
    EXPECT_EQ(state.momentPicks.value("tea/3.jpg"), WeddingMoment::tea);
    EXPECT_EQ(state.momentPicks.value("rings/1.jpg"), WeddingMoment::rings);
    EXPECT_EQ(state.momentPicks.size(), 5);

    struct Case {
        const char *name;
        std::function<void(Rules &)> rules;
        QList<QString> expected;
    };
    // The rows with the largest int must end because the candidates run out, since counting up to
    // such a minimum would take over two billion levels. Setting the wedding minimum to 0 removes
    // the fallback of one, leaving only the moments named in the map.
    const Case cases[] = {
        { "a wedding minimum of 0 without moment minimums", [](Rules &r) { r.weddingMinimum = 0; }, {} },
        { "a moment minimum of 0 is never served",
            [](Rules &r) {
                r.momentMinimums = std::map<WeddingMoment, int> { { WeddingMoment::vows, 0 } };
            },
            { "tea/1.jpg", "rings/1.jpg" } },
        { "negative minimums ask for nothing",
            [](Rules &r) {
                r.weddingMinimum = -1;
                r.momentMinimums = std::map<WeddingMoment, int> { { WeddingMoment::vows, -5 } };
            },
            {} },
        { "minimums for moments no photo has",
            [](Rules &r) {
                r.weddingMinimum = 0;
                r.momentMinimums = std::map<WeddingMoment, int> { { WeddingMoment::fireworks, 4 },
                    { WeddingMoment::sendOff, std::numeric_limits<int>::max() } };
            },
            {} },
        { "a huge minimum stops when the list runs out",
            [](Rules &r) {
                r.weddingMinimum = 0;
                r.momentMinimums = std::map<WeddingMoment, int> { { WeddingMoment::vows,
                    std::numeric_limits<int>::max() } };
            },
            { "vows/1.jpg", "vows/2.jpg" } },
    };
    for (const Case &c : cases) {
        MomentShoot changed = teaVowsRings();
        c.rules(changed.tagged.job.rules);
        EXPECT_EQ(delivered(changed.filled()), c.expected) << c.name;
    }
}

TEST(MomentMinimums, OnePhotoFillsEveryMomentItShows)
{
    MomentShoot shoot;
    // This photo has two open moments against one for c/rings.jpg, which puts it first despite
    // priority 1 against 9.
    shoot.add("c/both.jpg", { Topic::vows, Topic::rings }, 1);
    shoot.add("c/rings.jpg", { Topic::rings }, 9);
    const EngineState state = shoot.filled();
    EXPECT_EQ(delivered(state), QList<QString> { "c/both.jpg" }) << "more open moments outrank the priority";
    // The pick is recorded once, under the moment being served at the time, but it counts for
    // both. The rings are thus filled as well, and c/rings.jpg is not needed.
    EXPECT_EQ(state.momentPicks, (QHash<QString, WeddingMoment> { { "c/both.jpg", WeddingMoment::vows } }));
    EXPECT_EQ(state.momentCounts.at(WeddingMoment::rings), 1);
}

TEST(MomentMinimums, ManualKeepsCountAndTheDeliveryLimitStopsThePass)
{
    MomentShoot shoot = teaVowsRings();
    shoot.add("vows/kept.jpg", { Topic::vows });
    shoot.tagged.job.decisions["vows/kept.jpg"] = ManualChoice::keep;
    EngineState state = shoot.filled();
    EXPECT_EQ(delivered(state), (QList<QString> { "vows/kept.jpg", "tea/1.jpg", "rings/1.jpg" }))
        << "the vows are covered by the keep";

    shoot.tagged.job.rules.momentMinimums = std::map<WeddingMoment, int> { { WeddingMoment::tea, 3 } };
    state = shoot.filled(3);
    EXPECT_EQ(delivered(state), (QList<QString> { "vows/kept.jpg", "tea/1.jpg", "rings/1.jpg" }))
        << "the limit of 3, the keep included, is reached mid-level: tea gets no second photo";
    // The manual keep takes one of the three places but is not recorded as a pick.
    EXPECT_EQ(state.momentPicks.size(), 2);
}

TEST(MomentMinimums, RefusedCandidatesArePassedOver)
{
    MomentShoot shoot = teaVowsRings();
    shoot.tagged.job.rules.momentMinimums = std::map<WeddingMoment, int> { { WeddingMoment::tea, 2 } };
    // The marks are added after the pool is built, so these photos are real candidates that get
    // turned down. Tea still reaches its minimum of 2 by moving on to tea/2.jpg and tea/3.jpg.
    const EngineState state = shoot.filled(1000, [](EngineState &s) {
        s.angleExcluded.insert("tea/1.jpg", 1);
        s.angleExcluded.insert("vows/1.jpg", 1);
        s.angleExcluded.insert("vows/2.jpg", 1);
    });
    EXPECT_EQ(delivered(state), (QList<QString> { "tea/2.jpg", "rings/1.jpg", "tea/3.jpg" }))
        << "the vows' list runs out and stays short";
}

TEST(MomentMinimums, ListOrderOpenMomentsPriorityGroupID)
{
    MomentShoot shoot;
    shoot.add("t/d.jpg", { Topic::tea }, 1);
    // Shares group 0 with t/d.jpg at equal priority, so the id decides and c precedes d. t/b.jpg
    // has the smallest id of the three but sits in group 1 and follows both.
    shoot.add("t/c.jpg", { Topic::tea }, 1, 0);
    shoot.add("t/b.jpg", { Topic::tea }, 1);
    shoot.add("t/high.jpg", { Topic::tea }, 2);
    shoot.add("t/both.jpg", { Topic::tea, Topic::rings }, 0);
    shoot.add("r/kept.jpg", { Topic::rings });
    shoot.tagged.job.decisions["r/kept.jpg"] = ManualChoice::keep;
    // The rings are covered before the pass, so t/both.jpg has one open moment like the others.
    EngineState state = shoot.filled(0);
    // A limit of 0 leaves no room for picks, yet the pass still builds the sorted lists that are
    // read here.
    QList<QString> order;
    for (const QuotaCandidate &candidate : state.candidatesByMoment.at(WeddingMoment::tea))
        order.append(candidate.id);
    EXPECT_EQ(order, (QList<QString> { "t/high.jpg", "t/c.jpg", "t/d.jpg", "t/b.jpg", "t/both.jpg" }));

    // Without the manual keep the rings are open again, so t/both.jpg now has two open moments and
    // moves from last to first although its priority is 0.
    shoot.tagged.job.decisions.clear();
    state = shoot.filled(0);
    EXPECT_EQ(state.candidatesByMoment.at(WeddingMoment::tea).first().id, "t/both.jpg");
    // A moment without candidates has no key at all, so reading it with at() would throw.
    EXPECT_FALSE(state.candidatesByMoment.contains(WeddingMoment::vows));
}

TEST(MomentMinimums, OnlyAtWeddings)
{
    MomentShoot shoot = teaVowsRings();
    // The candidates and their tags are the same as at a wedding, so only the job type can keep
    // the pass from filling anything.
    shoot.tagged.job.shootingType = ShootingType::event;
    const EngineState state = shoot.filled();
    EXPECT_TRUE(state.chosenIDs.isEmpty());
    EXPECT_TRUE(state.momentPicks.isEmpty());
    EXPECT_TRUE(state.candidatesByMoment.empty());
}

} // namespace
