/*
 * Runs the section and topic minimum passes on small jobs and checks which photos they choose, in
 * what order and with what stored reason. A shoot is described as photos with topics and
 * priorities; its helper turns that into an engine state, prepares the pool and the counts, runs
 * the moment minimums with nothing to do and then the pass under test. Photos with a decision
 * never become candidates, so a keep can only lower what a minimum still asks for. Wedding jobs
 * show the order of the choices, other types only the set.
 */
#include "SelectionFixtures.h"

#include "selection/Choose.h"
#include "selection/EnginePhases.h"
#include "selection/MomentMinimums.h"
#include "selection/SectionAndTopicMinimums.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Selection::EngineState;
using Selection::QuotaCandidate;

// Tagged photos, each in a burst group of its own and a candidate with its priority unless decided. The
// moment minimums run first with nothing to ask for, so that only the pass under test chooses.
struct QuotaShoot {
    TaggedJob tagged;
    // Runs parallel to the job's photos: entry g is the priority of photo g, and also belongs to
    // group g.
    QList<double> priorities;

    // Appends to the photos, groups and priorities together. Adding to just one of them would
    // shift the index that `filled` uses for the three.
    void add(const QString &path, const QList<Topic> &topics, double priority = 0)
    {
        tagged.add(path, topics);
        tagged.job.groups.append(PhotoGroup { .photos = { path } });
        priorities.append(priority);
    }
    void keep(const QString &path) { tagged.job.decisions[path] = ManualChoice::keep; }

    // Works on a copy of the job, so one shoot can be run several times with different passes or
    // limits. The default limit of 1000 is far above the handful of photos here and so never stops
    // a pass.
    EngineState filled(const std::function<void(EngineState &)> &pass, qsizetype limit = 1000) const
    {
        WeddingJob job = tagged.job;
        // With a minimum of 0 the moment pass below chooses nothing, and whatever ends up chosen
        // comes from `pass`.
        job.rules.weddingMinimum = 0;
        EngineState state = Selection::setUp(job);
        // Decided photos are left out here: a kept one is counted as already delivered, not
        // offered for choice.
        for (qsizetype g = 0; g < job.photos.size(); ++g)
            if (!job.decisions.contains(job.photos[g].path))
                state.leadCandidates.append(
                    QuotaCandidate { .id = job.photos[g].path, .group = g, .priority = priorities[g] });
        // The candidates must be in place before the pool is built from them, and the limit must
        // be set before the first pass that chooses.
        Selection::buildCandidatePool(state);
        Selection::startChoiceCounts(state);
        state.deliveryLimit = limit;
        Selection::fillMomentMinimums(state);
        pass(state);
        return state;
    }
};

// The photos chosen, in the order they were chosen when the job is a wedding, else sorted.
QList<QString> chosenOrder(const EngineState &state)
{
    QList<QString> ids;
    // The delivered photos of a wedding also hold the photographer's keeps, so they are filtered
    // down to the chosen ids. For other types the ids are sorted, which makes the result
    // comparable but says nothing about order.
    if (state.type == ShootingType::wedding) {
        for (const Photo &photo : state.deliveredPhotos)
            if (state.chosenIDs.contains(photo.path))
                ids.append(photo.path);
        return ids;
    }
    ids = state.chosenIDs.values();
    std::ranges::sort(ids);
    return ids;
}

// Two kept and three open photos for the ceremony, one open photo for tea. The priorities 1, 3, 2
// differ from the order of adding, so a pass that merely took candidates as listed would be
// noticed.
QuotaShoot ceremonyShoot()
{
    QuotaShoot shoot;
    shoot.add("v/kept1.jpg", { Topic::vows });
    shoot.add("v/kept2.jpg", { Topic::vows });
    shoot.keep("v/kept1.jpg");
    shoot.keep("v/kept2.jpg");
    shoot.add("c/rings.jpg", { Topic::rings }, 1);
    shoot.add("c/entrance.jpg", { Topic::entrance }, 3);
    shoot.add("c/vows.jpg", { Topic::vows }, 2);
    shoot.add("t/tea.jpg", { Topic::tea }, 1);
    return shoot;
}

TEST(SectionMinimums, TopUpEachSectionInTheOrderOfTheDay)
{
    QuotaShoot shoot = ceremonyShoot();
    // The ceremony asks for 3 and has 2 keeps, so 3 - 2 = 1 is chosen: the entrance with priority
    // 3. Tea has no keep and takes its one photo.
    shoot.tagged.job.rules.sectionMinimums
        = std::map<WeddingSection, int> { { WeddingSection::ceremony, 3 }, { WeddingSection::tea, 1 } };
    const EngineState state = shoot.filled(Selection::fillSectionMinimums);
    EXPECT_EQ(chosenOrder(state), (QList<QString> { "t/tea.jpg", "c/entrance.jpg" }))
        << "tea before the ceremony; the two kept vows photos leave one to choose, the best";
    EXPECT_EQ(state.protectionReasons,
        (QHash<QString, QString> {
            { "c/entrance.jpg", "指定环节保底 · 婚礼仪式" }, { "t/tea.jpg", "指定环节保底 · 敬茶" } }));

    struct Case {
        const char *name;
        std::function<void(WeddingJob &)> change;
        QList<QString> expected;
    };
    const Case cases[] = {
        { "no section minimums", [](WeddingJob &job) { job.rules.sectionMinimums.reset(); }, {} },
        { "0 and negative minimums are skipped",
            [](WeddingJob &job) {
                job.rules.sectionMinimums = std::map<WeddingSection, int> { { WeddingSection::ceremony, 0 },
                    { WeddingSection::tea, -2 } };
            },
            {} },
        { "another type", [](WeddingJob &job) { job.shootingType = ShootingType::event; }, {} },
        { "a minimum already covered by the keeps",
            [](WeddingJob &job) {
                job.rules.sectionMinimums = std::map<WeddingSection, int> { { WeddingSection::ceremony, 2 } };
            },
            {} },
        { "a section without candidates stays short",
            [](WeddingJob &job) {
                // The ceremony still needs 6 - 2 = 4 but has three candidates, which come by
                // priority 3, 2, 1. The empty fireworks section must not block it.
                job.rules.sectionMinimums = std::map<WeddingSection, int> { { WeddingSection::fireworks, 3 },
                    { WeddingSection::ceremony, 6 } };
            },
            { "c/entrance.jpg", "c/vows.jpg", "c/rings.jpg" } },
    };
    for (const Case &c : cases) {
        QuotaShoot changed = shoot;
        c.change(changed.tagged.job);
        EXPECT_EQ(chosenOrder(changed.filled(Selection::fillSectionMinimums)), c.expected) << c.name;
    }

    // The two keeps use up part of the limit: 2 + 1 tea photo = 3, and no room is left for the
    // entrance.
    const EngineState limited = shoot.filled(Selection::fillSectionMinimums, 3);
    EXPECT_EQ(chosenOrder(limited), QList<QString> { "t/tea.jpg" }) << "the limit of 3 stops the ceremony";
}

// Portrait photos: couples and groups are among the type's themes, product shots are not.
QuotaShoot portraitShoot()
{
    QuotaShoot shoot;
    shoot.tagged.job.shootingType = ShootingType::portrait;
    shoot.add("p/couple1.jpg", { Topic::couple }, 9);
    shoot.add("p/couple2.jpg", { Topic::couple }, 8);
    shoot.add("p/couple3.jpg", { Topic::couple }, 7);
    shoot.add("p/group1.jpg", { Topic::group }, 6);
    shoot.add("p/group2.jpg", { Topic::group }, 5);
    shoot.add("p/product.jpg", { Topic::productHero }, 4);
    return shoot;
}

TEST(TopicMinimums, CyclesGiveEachShortTopicOnePhotoAtATime)
{
    struct Case {
        const char *name;
        std::map<Topic, int> minimums;
        std::function<void(QuotaShoot &)> change;
        // May be written in any order, as the loop sorts it to match the sorted ids of a portrait
        // job.
        QList<QString> expected;
        qsizetype limit = 1000;
    };
    const Case cases[] = {
        { "minimums 2 and 1: the second cycle serves only the 2",
            { { Topic::couple, 2 }, { Topic::group, 1 } }, {},
            { "p/couple1.jpg", "p/couple2.jpg", "p/group1.jpg" } },
        { "a topic outside the type's themes is ignored", { { Topic::productHero, 3 } }, {}, {} },
        { "0 and negative minimums ask for nothing", { { Topic::couple, 0 }, { Topic::group, -1 } }, {}, {} },
        { "a photographer's keep counts first", { { Topic::couple, 2 } },
            [](QuotaShoot &s) { s.keep("p/couple1.jpg"); }, { "p/couple2.jpg" } },
        { "a keep of an unreadable photo does not count", { { Topic::couple, 2 } },
            [](QuotaShoot &s) {
                // Photo 0 is couple1. Its decision keeps it from being a candidate and its error
                // keeps it from counting, so both places go to couple2 and couple3.
                s.keep("p/couple1.jpg");
                s.tagged.job.photos[0].error = QStringLiteral("无法读取");
            },
            { "p/couple2.jpg", "p/couple3.jpg" } },
        { "a pick carrying both short topics advances both", { { Topic::couple, 1 }, { Topic::group, 1 } },
            [](QuotaShoot &s) {
                // Priority 10 puts this photo ahead of couple1 with 9. That one pick meets both
                // minimums of 1, so nothing else is chosen.
                s.add("p/both.jpg", { Topic::couple, Topic::group }, 10);
            },
            { "p/both.jpg" } },
        { "a topic that runs out stays short", { { Topic::group, 5 } }, {},
            { "p/group1.jpg", "p/group2.jpg" } },
        { "the delivery limit refuses every later offer", { { Topic::couple, 2 }, { Topic::group, 1 } }, {},
            { "p/couple1.jpg", "p/group1.jpg" }, 2 },
    };
    for (const Case &c : cases) {
        QuotaShoot shoot = portraitShoot();
        // Cases written with {} hold an empty std::function, and calling that would throw.
        if (c.change)
            c.change(shoot);
        shoot.tagged.job.rules.topicMinimums = c.minimums;
        const EngineState state = shoot.filled(Selection::fillTopicMinimums, c.limit);
        QList<QString> expected = c.expected;
        std::ranges::sort(expected);
        EXPECT_EQ(chosenOrder(state), expected) << c.name;
    }

    QuotaShoot shoot = portraitShoot();
    shoot.tagged.job.rules.topicMinimums = std::map<Topic, int> { { Topic::group, 1 } };
    const EngineState state = shoot.filled(Selection::fillTopicMinimums);
    EXPECT_EQ(
        state.protectionReasons, (QHash<QString, QString> { { "p/group1.jpg", "指定主题保底 · 多人合影" } }));
}

TEST(TopicMinimums, TheSecondCycleComesAfterEveryTopicsFirst)
{
    // A wedding, so the order of the choices shows: bride and groom come in the order of the themes.
    QuotaShoot shoot;
    // Both groom photos outrank both bride photos, yet a bride comes first: priority decides
    // within a topic, not between topics.
    shoot.add("w/groom1.jpg", { Topic::groom }, 9);
    shoot.add("w/groom2.jpg", { Topic::groom }, 8);
    shoot.add("w/bride1.jpg", { Topic::bride }, 7);
    shoot.add("w/bride2.jpg", { Topic::bride }, 6);
    shoot.tagged.job.rules.topicMinimums = std::map<Topic, int> { { Topic::groom, 2 }, { Topic::bride, 2 } };
    const EngineState state = shoot.filled(Selection::fillTopicMinimums);
    EXPECT_EQ(chosenOrder(state),
        (QList<QString> { "w/bride1.jpg", "w/groom1.jpg", "w/bride2.jpg", "w/groom2.jpg" }));

    // A candidate refused once for a topic is not offered to it again.
    const EngineState refused = shoot.filled([](EngineState &s) {
        // This entry makes the pass refuse bride1. The first cycle then takes bride2 and groom1;
        // the second finds no bride left and takes groom2, so the bride stays at one of two.
        s.angleExcluded.insert("w/bride1.jpg", 1);
        Selection::fillTopicMinimums(s);
    });
    EXPECT_EQ(chosenOrder(refused), (QList<QString> { "w/bride2.jpg", "w/groom1.jpg", "w/groom2.jpg" }));
}

} // namespace
