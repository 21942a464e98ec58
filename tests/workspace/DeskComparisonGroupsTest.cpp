/*
 * Tests what Desk derives on load from a job's groups and plan references: similar-frame groups,
 * neighbour links, the lookups from photo to group, retained comparison groups and topic counts.
 * Each test shapes a job made by reviewJob, whose numbers are capture times in seconds, loads it
 * and reads the derived fields. A job changed afterwards is loaded again before the fields are
 * read.
 */
#include "DeskFixture.h"
#include "ReviewJobs.h"
#include "SimilarityFixtures.h"

#include "workspace/Desk.h"

namespace {

// Two burst runs (photos 1-2 and 3-4) and four separate captures (5 to 8).
WeddingJob eightFrames()
{
    // Frames 0.3 s apart share a run; the gaps between the others are 4.7 s or 5 s, and each of
    // those starts a new capture.
    return reviewJob({ 0, 0.3, 5, 5.3, 10, 15, 20, 25 });
}

void addGroup(WeddingJob &job, const QList<QString> &photos)
{
    job.groups.append(PhotoGroup { .photos = photos });
}

// The plan makes `from` a photo compared against `to`.
void addReference(WeddingJob &job, const QString &from, const QString &to)
{
    (*job.plan)[from].comparisonReference = to;
}

TEST_F(DeskTest, SimilarFrameGroupsComeFromJobGroupsAndPairsAcrossCaptures)
{
    // One row: `shape` alters a fresh eightFrames() job, `expected` lists the photos of the
    // resulting visualGroups in order, and `links` is the number of neighborLinks. The two are
    // separate results: a pair inside one run gives a link but no group.
    struct Case {
        const char *name;
        std::function<void(WeddingJob &)> shape;
        QList<QList<QString>> expected;
        qsizetype links;
    };
    // A job group across two captures plus a reference pair across two others. By itself this
    // leaves the gate open; the rows that build on it show which settings close it. Group {1, 5}
    // comes through in each of those rows, while the pair {6, 7} and its link disappear when the
    // gate is closed.
    const auto closedGate = [](WeddingJob &job) {
        addGroup(job, ids({ 1, 5 }));
        addReference(job, id(6), id(7));
    };
    const QList<Case> cases {
        { "group inside one burst run",
            [](WeddingJob &job) {
                // Photos 1 and 2 were taken 0.3 s apart in one run, so the group doesn't reach
                // across captures.
                addGroup(job, ids({ 1, 2 }));
            },
            {}, 0 },
        { "group with a photo outside the run",
            [](WeddingJob &job) {
                // One photo from another capture is enough for the whole group to qualify, with
                // both frames of the run in it.
                addGroup(job, ids({ 1, 2, 5 }));
            },
            { ids({ 1, 2, 5 }) }, 0 },
        { "group of one photo", [](WeddingJob &job) { addGroup(job, ids({ 5 })); }, {}, 0 },
        { "group of one known photo",
            [](WeddingJob &job) {
                // The name that isn't in the job doesn't count, which leaves a group of one.
                addGroup(job, { id(5), QStringLiteral("gone.jpg") });
            },
            {}, 0 },
        { "pair joins two groups",
            [](WeddingJob &job) {
                // The pair (6, 5) has one foot in each group and merges them. The result follows
                // photo order, 1, 3, 5, 6, not the order of the two groups.
                addGroup(job, ids({ 1, 5 }));
                addGroup(job, ids({ 3, 6 }));
                addReference(job, id(6), id(5));
            },
            { ids({ 1, 3, 5, 6 }) }, 1 },
        { "pair inside one run", [](WeddingJob &job) { addReference(job, id(2), id(1)); }, {}, 1 },
        { "reference to an unknown photo",
            [](WeddingJob &job) { addReference(job, id(5), QStringLiteral("x")); }, {}, 0 },
        { "gate open", closedGate, { ids({ 1, 5 }), ids({ 6, 7 }) }, 1 },
        { "portrait passes the gate",
            [&](WeddingJob &job) {
                closedGate(job);
                job.shootingType = ShootingType::portrait;
            },
            { ids({ 1, 5 }), ids({ 6, 7 }) }, 1 },
        { "manual group edits",
            [&](WeddingJob &job) {
                // Once groups were edited by hand, the job's own group still shows but the
                // reference pair adds nothing, not even a link.
                closedGate(job);
                job.manualGroupEdits = true;
            },
            { ids({ 1, 5 }) }, 0 },
        { "commerce",
            [&](WeddingJob &job) {
                closedGate(job);
                job.shootingType = ShootingType::commerce;
            },
            { ids({ 1, 5 }) }, 0 },
        { "animal",
            [&](WeddingJob &job) {
                closedGate(job);
                job.shootingType = ShootingType::animal;
            },
            { ids({ 1, 5 }) }, 0 },
        { "plant",
            [&](WeddingJob &job) {
                closedGate(job);
                job.shootingType = ShootingType::plant;
            },
            { ids({ 1, 5 }) }, 0 },
        // Without a scan there are no runs, so a group of a burst counts as spanning captures.
        { "unfinished",
            [&](WeddingJob &job) {
                // The reference pair (6, 7) is left out here too, hence no links, although the
                // shooting type is one that passes the gate.
                closedGate(job);
                addGroup(job, ids({ 3, 4 }));
                job.finished = false;
            },
            { ids({ 1, 5 }), ids({ 3, 4 }) }, 0 },
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        WeddingJob job = eightFrames();
        row.shape(job);
        Desk desk(probe.services());
        desk.load(job, true);
        EXPECT_EQ(photoLists(desk.visualGroups, &PhotoGroup::photos), row.expected);
        EXPECT_EQ(desk.neighborLinks.size(), row.links);
        QSet<QString> members;
        for (const PhotoGroup &group : desk.visualGroups) {
            for (const QString &photo : group.photos) {
                members.insert(photo);
                // The lookup holds one group per photo, so this check on every member also rules
                // out a photo that sits in two different similar-frame groups.
                EXPECT_EQ(desk.visualGroupByID.value(photo), group);
            }
        }
        EXPECT_EQ(desk.visualMatchIDs, members);
        // A similar-frame group equal to a job group is that group.
        for (const PhotoGroup &group : desk.visualGroups) {
            if (job.groups.contains(group)) {
                EXPECT_EQ(group.photos, job.groups[job.groups.indexOf(group)].photos);
            }
        }
    }
}

TEST_F(DeskTest, GroupIndexCoversEveryGroupTheLaterOneWinning)
{
    WeddingJob job = eightFrames();
    addGroup(job, ids({ 1, 2 }));
    addGroup(job, ids({ 7 }));
    addGroup(job, ids({ 2, 8 }));
    Desk desk(probe.services());
    desk.load(job, true);
    EXPECT_EQ(desk.groupByID.value(id(1)), job.groups[0]);
    EXPECT_EQ(desk.groupByID.value(id(7)), job.groups[1]);
    // Photo 2 is in the first and the third group, and the third one wins. Photo 7 shows that a
    // group of one is indexed too.
    EXPECT_EQ(desk.groupByID.value(id(2)), job.groups[2]);
    EXPECT_FALSE(desk.groupByID.contains(id(5)));
    // The qualifying group keeps its own identity and order.
    ASSERT_EQ(desk.visualGroups.size(), 1);
    // Only {2, 8} reaches across captures: {1, 2} lies within one run and {7} is a single photo.
    EXPECT_EQ(desk.visualGroups[0], job.groups[2]);
}

TEST_F(DeskTest, SameAngleGroupsAddWhatTheJobGroupsLeave)
{
    // Photos 1 to 3 show one composition 5 s apart; photo 4 is another frame.
    WeddingJob job = reviewJob({ 0, 5, 10, 15 });
    // Replaces the first three photos with shots of the same content but keeps their capture time
    // and camera, so they remain separate captures.
    for (int n = 1; n <= 3; ++n)
        job.photos[n - 1] = Fixtures::shot(id(n), job.photos[n - 1].captured, job.photos[n - 1].camera);
    struct Case {
        const char *name;
        QList<QList<QString>> groups;
        QList<QList<QString>> expected;
    };
    // Photos taken by a job group are no longer available to a same-angle group, and what is left
    // needs at least two. With {1, 4} taken, 2 and 3 still form a group; with {1, 2, 4} taken,
    // photo 3 is alone and forms none. The last row shows that a job group keeps its own photo
    // order, 3, 2, 1.
    const QList<Case> cases {
        { "no job group", {}, { ids({ 1, 2, 3 }) } },
        { "job group takes one", { ids({ 1, 4 }) }, { ids({ 1, 4 }), ids({ 2, 3 }) } },
        { "job group takes two", { ids({ 1, 2, 4 }) }, { ids({ 1, 2, 4 }) } },
        { "job group takes all", { ids({ 3, 2, 1 }) }, { ids({ 3, 2, 1 }) } },
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        WeddingJob shaped = job;
        for (const QList<QString> &group : row.groups)
            addGroup(shaped, group);
        Desk desk(probe.services());
        desk.load(shaped, true);
        EXPECT_EQ(photoLists(desk.visualGroups, &PhotoGroup::photos), row.expected);
    }
}

TEST_F(DeskTest, SimilarFrameGroupsKeepTheirIdentityUnlessAJobGroupTakesIt)
{
    WeddingJob job = eightFrames();
    // Gives two clusters that no job group contains, {6, 7} and {5, 8}.
    addReference(job, id(6), id(7));
    addReference(job, id(5), id(8));
    Desk desk(probe.services());
    desk.load(job, true);
    ASSERT_EQ(desk.visualGroups.size(), 2);
    const QUuid first = desk.visualGroups[0].id;
    const QUuid second = desk.visualGroups[1].id;

    // The job itself holds neither cluster, so their ids have to survive the reload without help
    // from it.
    desk.load(job, true);
    EXPECT_EQ(desk.visualGroups[0].id, first);
    EXPECT_EQ(desk.visualGroups[1].id, second);

    // A stored group now carries the first identity (it doesn't qualify itself: one burst run).
    job.groups.append(PhotoGroup { .id = first, .photos = ids({ 1, 2 }) });
    desk.load(job, true);
    ASSERT_EQ(desk.visualGroups.size(), 2);
    // An id must not name two groups, so the cluster gives way to the stored group and gets a new
    // one. The other cluster is not affected.
    EXPECT_NE(desk.visualGroups[0].id, first);
    EXPECT_EQ(desk.visualGroups[1].id, second);

    // A cluster equal to a job group carries that group's identity.
    const PhotoGroup stored { .photos = ids({ 6, 7 }) };
    job.groups.append(stored);
    desk.load(job, true);
    // The cluster {6, 7} is at index 1 because {5, 8} begins with an earlier photo, even though
    // {6, 7} is now a job group.
    EXPECT_EQ(desk.visualGroups[1].id, stored.id);
}

TEST_F(DeskTest, RetainedComparisonGroupsLeaveOutPairsThePhotographerConfirmed)
{
    WeddingJob job = eightFrames();
    // The proposal keeps all five photos that occur in the pairs, so what separates the pairs
    // below is the manual decisions alone.
    for (int n : { 5, 6, 7, 8 })
        (*job.plan)[id(n)].state = ProposalState::keep;
    (*job.plan)[id(3)].state = ProposalState::keep;
    addReference(job, id(5), id(3));
    addReference(job, id(6), id(5));
    addReference(job, id(8), id(7));
    job.decisions[id(5)] = ManualChoice::keep;
    job.decisions[id(6)] = ManualChoice::keep;
    job.decisions[id(7)] = ManualChoice::keep;
    // The manual choice outweighs the proposal, which would keep photo 3.
    job.decisions[id(3)] = ManualChoice::exclude;
    Desk desk(probe.services());
    desk.load(job, true);
    // Manual decisions don't remove links: all three pairs are still here, and
    // retainedComparisonGroups does the filtering.
    ASSERT_EQ(desk.neighborLinks.size(), 3);

    const QList<QString> all = ids({ 1, 2, 3, 4, 5, 6, 7, 8 });
    // (6, 5): both confirmed; (5, 3): 3 excluded; (8, 7): one confirmed, one kept by the proposal.
    EXPECT_EQ(desk.retainedComparisonGroups(all), QList<QList<QString>> { ids({ 7, 8 }) });
    // A pair needs both its photos in the list passed in; without photo 8, photo 7 has no partner.
    EXPECT_TRUE(desk.retainedComparisonGroups(ids({ 7 })).isEmpty());
    EXPECT_TRUE(desk.retainedComparisonGroups({}).isEmpty());
}

TEST_F(DeskTest, TopicCountsTallyTheTagsOfEveryPhoto)
{
    WeddingJob job = eightFrames();
    job.manualTopics = std::map<QString, QList<Topic>> {
        { id(1), { Topic::couple } },
        { id(2), { Topic::couple, Topic::outdoor } },
    };
    Desk desk(probe.services());
    desk.load(job, true);
    // Each photo adds one to each of its topics: couple comes from photos 1 and 2, outdoor from
    // photo 2 alone.
    EXPECT_EQ(desk.projectTopicCounts.at(Topic::couple), 2);
    EXPECT_EQ(desk.projectTopicCounts.at(Topic::outdoor), 1);
    // Compares totals, so a tag on one of the other photos that the counts missed would show
    // without the test naming it.
    qsizetype tagged = 0;
    for (const QList<Topic> &topics : std::as_const(desk.tagsByID))
        tagged += topics.size();
    qsizetype counted = 0;
    for (const auto &[topic, count] : desk.projectTopicCounts)
        counted += count;
    EXPECT_EQ(counted, tagged);
}

} // namespace
