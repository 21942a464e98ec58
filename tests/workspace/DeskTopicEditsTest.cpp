/*
 * Checks the two edits that sort photos by content: tagging them with topics and assigning them to
 * people. Each test loads a portrait job, calls tag or assignPerson, and reads the result back
 * from the Desk's current job. An edit that goes through also leaves a pending save, so
 * pendingSave and saveGeneration show whether the job was touched at all. Assigning also depends
 * on the active person filter, which decides whether photos leave a group as they join another.
 */
#include "DeskFixture.h"
#include "ReviewJobs.h"

#include "workspace/Desk.h"

namespace {

// A portrait job of six photos: 1 solo and bride (no portrait theme), 2 solo, 3 details, 4 solo,
// 5 unreadable; each is marked as no still life.
WeddingJob taggedJob()
{
    WeddingJob job = reviewJob({ 0, 5, 10, 15, 20, 25 });
    job.shootingType = ShootingType::portrait;
    job.lastDelivery = QUrl::fromLocalFile(QStringLiteral("/delivered/"));
    job.manualTopics = std::map<QString, QList<Topic>> {
        { id(1), { Topic::solo, Topic::bride } },
        { id(2), { Topic::solo } },
        { id(3), { Topic::details } },
        { id(4), { Topic::solo } },
    };
    job.stillOverrides = std::map<QString, bool>();
    // Every photo starts with an entry, even the unreadable one, so that a missing entry later
    // proves that tagging removed it.
    for (int n = 1; n <= 6; ++n)
        (*job.stillOverrides)[id(n)] = false;
    job.photos[4].error = QStringLiteral("无法读取");
    return job;
}

TEST_F(DeskTest, TaggingReplacesThemeTopicsOrAddsTopics)
{
    Desk desk(probe.services());
    desk.load(taggedJob(), true);
    desk.setFilter(GalleryStatus::all);
    // The topic filter is set before the edit, with no match yet, so the later check shows that
    // tagging refreshes the facets without a new load.
    desk.setTopic(Topic::couple);
    EXPECT_TRUE(desk.facets().matches.isEmpty());
    const quint64 saves = desk.saveGeneration;
    // Every signal comes once the edit is complete and saved.
    std::optional<bool> savedWhenAnnounced;
    // The value stays unset if the signal never comes, so the check for true below fails for a
    // missing signal as well as for one sent before the save was scheduled.
    QObject::connect(&desk, &Desk::jobChanged, &desk,
        [&] { savedWhenAnnounced = desk.pendingSave && *desk.pendingSave == desk.job(); });

    desk.tag({ id(1) }, { Topic::couple }, true);
    ASSERT_TRUE(desk.job());
    EXPECT_EQ(savedWhenAnnounced, true);
    EXPECT_EQ(desk.saveGeneration, saves + 1);
    // Replacing swaps only the topics that are themes of the job's type. Solo goes, while bride is
    // no portrait theme and survives behind the new topic.
    EXPECT_EQ(desk.job()->manualTopics->at(id(1)), (QList<Topic> { Topic::couple, Topic::bride }));
    EXPECT_FALSE(desk.job()->stillOverrides->contains(id(1)));
    // The displayed tags leave out bride, which stays only in the stored list.
    EXPECT_EQ(desk.tagsByID.value(id(1)), QList<Topic> { Topic::couple });
    EXPECT_EQ(desk.facets().matches, ids({ 1 })) << "the topic facet follows at once";
    EXPECT_EQ(desk.job()->lastDelivery, taggedJob().lastDelivery);
    EXPECT_TRUE(desk.recentEdits.isEmpty()) << "no undo step";

    // Added to each photo's own tags.
    desk.tag({ id(2), id(3) }, { Topic::group }, false);
    EXPECT_EQ(desk.job()->manualTopics->at(id(2)), (QList<Topic> { Topic::solo, Topic::group }));
    // The new topic lands before the photo's own details, so added topics don't simply go to the
    // end.
    EXPECT_EQ(desk.job()->manualTopics->at(id(3)), (QList<Topic> { Topic::group, Topic::details }));

    // Nothing left: an empty list, not the automatic tags.
    desk.tag({ id(4), id(5), QStringLiteral("missing.JPG") }, {}, true);
    EXPECT_EQ(desk.job()->manualTopics->at(id(4)), QList<Topic>());
    EXPECT_FALSE(desk.job()->manualTopics->contains(id(5))) << "unreadable photos are left alone";
    EXPECT_TRUE(desk.job()->stillOverrides->contains(id(5)));
    EXPECT_FALSE(desk.job()->manualTopics->contains(QStringLiteral("missing.JPG")));
    // Photos 1 to 4 were tagged and lost their entries. Photo 5 was skipped as unreadable and
    // photo 6 was never tagged, which leaves two.
    EXPECT_EQ(desk.job()->stillOverrides->size(), 2u);
}

TEST_F(DeskTest, TaggingWritesBothMapsEvenWhenNothingChanges)
{
    WeddingJob job = reviewJob({ 0 });
    Desk desk(probe.services());
    desk.load(job, true);
    desk.tag({ QStringLiteral("missing.JPG") }, { Topic::solo }, false);
    // An unset optional doesn't equal an empty map, so both comparisons require the maps to exist
    // after the call, though no photo was found.
    EXPECT_EQ(desk.job()->manualTopics, (std::map<QString, QList<Topic>>()));
    EXPECT_EQ(desk.job()->stillOverrides, (std::map<QString, bool>()));
    EXPECT_TRUE(desk.pendingSave);
}

// The ids are fixed so that tests can name a group as target or filter. In peopleJob they stand at
// positions 0, 1 and 2.
const QUuid first = QUuid::fromString(QStringLiteral("{00000000-0000-0000-0000-000000000001}"));
const QUuid second = QUuid::fromString(QStringLiteral("{00000000-0000-0000-0000-000000000002}"));
const QUuid third = QUuid::fromString(QStringLiteral("{00000000-0000-0000-0000-000000000003}"));

WeddingJob peopleJob()
{
    // Photo 6 is in no group, and two groups list their members out of capture order, which shows
    // whether an edit sorted them. The second group is already called 人物 3, the name that the
    // third gets when it is confirmed.
    WeddingJob job = reviewJob({ 0, 5, 10, 15, 20, 25 });
    job.shootingType = ShootingType::portrait;
    job.peopleGroups = QList<PeopleGroup> {
        PeopleGroup { .id = first, .name = QStringLiteral("人物建议 1"), .photos = ids({ 2, 1 }) },
        PeopleGroup { .id = second, .name = QStringLiteral("人物 3"), .photos = ids({ 3 }) },
        PeopleGroup { .id = third, .name = QStringLiteral("人物建议 2"), .photos = ids({ 5, 4 }) },
    };
    return job;
}

QList<PeopleGroup> groupsOf(const Desk &desk)
{
    // Returns a copy, so callers must fetch the groups again after each edit. The Desk must have a
    // job.
    return desk.job()->peopleGroups.value_or(QList<PeopleGroup>());
}

TEST_F(DeskTest, AssigningAPersonOnlyInPortraitJobs)
{
    // A job without a type is treated like a wedding, so both must ignore the call and leave the
    // whole job equal.
    for (std::optional<ShootingType> type :
        { std::optional(ShootingType::wedding), std::optional<ShootingType>() }) {
        WeddingJob job = peopleJob();
        job.shootingType = type;
        Desk desk(probe.services());
        desk.load(job, true);
        desk.assignPerson({ id(6) }, second);
        EXPECT_EQ(*desk.job(), job);
        EXPECT_FALSE(desk.pendingSave);
    }
    Desk desk(probe.services());
    desk.load(peopleJob(), true);
    // An empty selection is no edit, even in a portrait job, and must not schedule a save.
    desk.assignPerson({}, second);
    EXPECT_FALSE(desk.pendingSave);
}

TEST_F(DeskTest, AssigningAPersonJoinsOrMakesAGroup)
{
    Desk desk(probe.services());
    desk.load(peopleJob(), true);

    // No person filter: the photos stay in their other groups; members follow capture order.
    desk.assignPerson({ id(1), id(6) }, second);
    QList<PeopleGroup> groups = groupsOf(desk);
    // Photo 1 joined another group but stays here, and the unsorted order 2, 1 shows that this
    // group wasn't rewritten.
    EXPECT_EQ(groups[0].photos, ids({ 2, 1 }));
    EXPECT_EQ(groups[1].photos, ids({ 1, 3, 6 }));
    EXPECT_TRUE(groups[1].confirmed);
    EXPECT_TRUE(desk.pendingSave);

    // A suggested group at position 2 is renamed after its place.
    desk.assignPerson({ id(6) }, third);
    groups = groupsOf(desk);
    // The name comes from the index 2 plus 1. It isn't checked against the other groups, so two of
    // them are now called 人物 3.
    EXPECT_EQ(groups[2].name, QStringLiteral("人物 3"));
    EXPECT_EQ(groups[2].photos, ids({ 4, 5, 6 }));
    EXPECT_TRUE(groups[2].confirmed);
    EXPECT_EQ(groups[0].name, QStringLiteral("人物建议 1"));

    // A new person is numbered after the groups before it, even when the name is taken; so is a
    // target that no group has any more.
    desk.assignPerson({ id(2) }, std::nullopt);
    // This random id matches no group, so the call makes a fifth group, just as passing no id made
    // the fourth.
    desk.assignPerson({ id(4) }, QUuid::createUuid());
    groups = groupsOf(desk);
    ASSERT_EQ(groups.size(), 5);
    EXPECT_EQ(groups[3].name, QStringLiteral("人物 4"));
    EXPECT_EQ(groups[3].photos, ids({ 2 }));
    EXPECT_EQ(groups[4].name, QStringLiteral("人物 5"));
    EXPECT_TRUE(groups[4].confirmed);
    EXPECT_NE(groups[3].id, groups[4].id);
}

TEST_F(DeskTest, AssigningFromTheFilteredPersonLeavesIt)
{
    Desk desk(probe.services());
    desk.load(peopleJob(), true);
    desk.setPersonFilter(third);
    desk.assignPerson({ id(4) }, second);
    QList<PeopleGroup> groups = groupsOf(desk);
    // With the filter on, assigning is a move: photo 4 leaves the filtered group, which counts as
    // confirmed too since the user has edited it.
    EXPECT_EQ(groups[2].photos, ids({ 5 }));
    EXPECT_TRUE(groups[2].confirmed);
    EXPECT_EQ(desk.personFilter(), third);

    // Emptied, the group goes and the filter with it.
    desk.assignPerson({ id(5) }, second);
    groups = groupsOf(desk);
    // The emptied group was the last in the list, so the target keeps index 1 for the checks that
    // follow.
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[1].photos, ids({ 3, 4, 5 }));
    EXPECT_EQ(desk.personFilter(), std::nullopt);

    // Assigning to the filtered group itself leaves nothing.
    desk.setPersonFilter(second);
    // Source and target are the same group here. Removing the photo as in a move would lose it, so
    // the members and the filter must stay as they were.
    desk.assignPerson({ id(3) }, second);
    EXPECT_EQ(groupsOf(desk)[1].photos, ids({ 3, 4, 5 }));
    EXPECT_EQ(desk.personFilter(), second);
}

} // namespace
