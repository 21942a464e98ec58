/*
 * Checks how a Desk cuts a job's photos into the sections that the gallery shows: similar-frame
 * groups, shooting scenes and review clusters. Each test builds a job with reviewJob, adds groups,
 * plan entries and decisions by hand, loads it into a Desk and compares the sections made from a
 * list of matching photo ids. Later tests check that gallerySections picks the kind of section
 * from the status filter, and that the coverage lists are computed once and dropped at the next
 * load. The tests read and compare the Desk's own fields, such as visualGroups and the cached
 * lists, so renaming those breaks them.
 */
#include "DeskFixture.h"
#include "ReviewJobs.h"
#include "SimilarityFixtures.h"

#include "selection/MomentCoverage.h"
#include "workspace/Desk.h"

namespace {

TEST_F(DeskTest, BurstSectionsPutTheKeptMatchesFirst)
{
    // Runs 1-2 and 3-4; similar-frame groups [1, 2, 3], [5, 6, 7, 8] and [9, 10].
    WeddingJob job = reviewJob({ 0, 0.3, 5, 5.3, 10, 15, 20, 25, 30, 35 });
    // Only two groups are stored in the job. The third visual group expected after the load, [9,
    // 10], comes from the plan entry of photo 9, which is in review and names photo 10 as its
    // comparison.
    job.groups.append(PhotoGroup { .photos = ids({ 1, 2, 3 }) });
    job.groups.append(PhotoGroup { .photos = ids({ 5, 6, 7, 8 }) });
    (*job.plan)[id(9)].comparisonReference = id(10);
    (*job.plan)[id(9)].state = ProposalState::review;
    for (int n : { 6, 8, 10 })
        job.decisions[id(n)] = ManualChoice::keep;
    Desk desk(probe.services());
    desk.load(job, true);
    ASSERT_EQ(desk.visualGroups.size(), 3);

    // Photo 4 is in run 3-4 but in no similar-frame group, so it gets no section: runs don't count
    // here.
    EXPECT_TRUE(desk.burstSections(ids({ 4 })).isEmpty());
    EXPECT_TRUE(desk.burstSections({}).isEmpty());

    const QList<BurstSection> third = desk.burstSections(ids({ 10 }));
    ASSERT_EQ(third.size(), 1);
    // The number is the group's position among all visual groups, counted from 1, and not its
    // position in the filtered result, which holds a single section.
    EXPECT_EQ(third[0].number, 3);
    EXPECT_EQ(third[0].group, desk.visualGroups[2]);

    const QList<BurstSection> second = desk.burstSections(ids({ 8, 7, 6, 5 }));
    ASSERT_EQ(second.size(), 1);
    EXPECT_EQ(second[0].number, 2);
    EXPECT_EQ(second[0].group, job.groups[1]);
    // Kept photos move to the front, and both parts hold the order of the ids passed in: 8, 7, 6,
    // 5 becomes 8, 6 and then 7, 5. The keptIDs below don't follow that order.
    EXPECT_EQ(second[0].photoIDs, ids({ 8, 6, 7, 5 }));
    EXPECT_EQ(second[0].keptIDs, ids({ 6, 8 }));

    // A kept photo the filter doesn't match is kept but not shown.
    const QList<BurstSection> narrow = desk.burstSections(ids({ 9, 5, 10, 1 }));
    // Sections follow the order of the groups although the ids start with 9. In the last one the
    // kept photo 10 goes before 9.
    EXPECT_EQ(photoLists(narrow, &BurstSection::photoIDs),
        (QList<QList<QString>> { ids({ 1 }), ids({ 5 }), ids({ 10, 9 }) }));
    EXPECT_EQ(narrow[1].keptIDs, ids({ 6, 8 }));
    EXPECT_TRUE(narrow[0].keptIDs.isEmpty());
}

TEST_F(DeskTest, SceneSectionsNumberByPositionAndFollowTheScenesOrder)
{
    // Scenes [1, 2, 3] (run 1-2), [4, 5] and [6, 7, 8] (run 6-7); photo 9 is a scene of its own.
    const WeddingJob job = reviewJob({ 0, 0.3, 5, 500, 505, 1000, 1000.3, 1005, 2000 });
    Desk desk(probe.services());
    desk.load(job, true);
    ASSERT_EQ(desk.shootingScenes.size(), 3);
    // The map knows only photos that belong to a scene. Its value is the id of the scene's first
    // photo, so photo 5 leads to photo 4.
    EXPECT_FALSE(desk.sceneByPhoto.contains(id(9)));
    EXPECT_EQ(desk.sceneByPhoto.value(id(5)), id(4));

    // Passed in reverse, the photos still come back in scene order. Burst sections differ: they
    // keep the caller's order.
    const QList<SceneSection> all = desk.sceneSections(ids({ 9, 8, 7, 6, 5, 4, 3, 2, 1 }));
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[0].photoIDs, ids({ 1, 2, 3 }));
    EXPECT_EQ(all[1].photoIDs, ids({ 4, 5 }));
    EXPECT_EQ(all[2].photoIDs, ids({ 6, 7, 8 }));
    // This counts photos in runs, not runs: the single run 1-2 gives 2.
    EXPECT_EQ(all[0].burstCount, 2);
    EXPECT_EQ(all[1].burstCount, 0);

    const QList<SceneSection> filtered = desk.sceneSections(ids({ 8, 6 }));
    ASSERT_EQ(filtered.size(), 1);
    EXPECT_EQ(filtered[0].number, 3);
    EXPECT_EQ(filtered[0].scene, desk.shootingScenes[2]);
    EXPECT_EQ(filtered[0].photoIDs, ids({ 6, 8 }));
    // Photo 7 is filtered out, yet its run still counts in full, because the number describes the
    // whole scene.
    EXPECT_EQ(filtered[0].burstCount, 2);
    EXPECT_TRUE(desk.sceneSections(ids({ 9 })).isEmpty());
}

// The gallery list is what the grid shows, section by section, so that paging and comparisons walk the
// cards in the order the photographer sees them.
TEST_F(DeskTest, TheGalleryListFollowsTheSectionsOfTheFilter)
{
    // Run 1-2 (one view, both awaiting review for the same reason), photo 3 sent to review by the
    // photographer (the urgent tier), 4-5 a run the photographer kept; similar groups [1, 2, 3] and
    // [4, 5, 6].
    WeddingJob job = reviewJob({ 0, 0.3, 5, 10, 10.3, 500, 505 });
    for (int n : { 1, 2 }) {
        (*job.plan)[id(n)].state = ProposalState::review;
        (*job.plan)[id(n)].reason = QStringLiteral("构图待确认");
    }
    // No plan reason is set for photo 3; the manual decision alone puts it in a cluster of its
    // own, ahead of [1, 2].
    job.decisions[id(3)] = ManualChoice::review;
    for (int n : { 4, 5, 6, 7 })
        job.decisions[id(n)] = ManualChoice::keep;
    job.groups.append(PhotoGroup { .photos = ids({ 1, 2, 3 }) });
    job.groups.append(PhotoGroup { .photos = ids({ 4, 5, 6 }) });
    Desk desk(probe.services());
    desk.load(job, true);

    desk.setFilter(GalleryStatus::review);
    EXPECT_EQ(desk.statusIDs(), ids({ 1, 2, 3 })) << "capture order";
    GallerySections gallery = desk.gallerySections();
    EXPECT_EQ(gallery.ids, ids({ 3, 1, 2 })) << "the clusters' order, the urgent one first";
    EXPECT_EQ(desk.galleryIDs(), gallery.ids);
    EXPECT_EQ(photoLists(gallery.reviews, &ReviewCluster::photos), (QList<QList<QString>> { ids({ 3 }), ids({ 1, 2 }) }));
    EXPECT_FALSE(gallery.showingBursts);
    EXPECT_TRUE(gallery.scenes.isEmpty() && gallery.similarGroups.isEmpty());

    // A cluster keeps its tier and reason with fewer photos, and goes when none of its photos match.
    desk.setQuery(QStringLiteral("0002"));
    gallery = desk.gallerySections();
    ASSERT_EQ(gallery.reviews.size(), 1);
    EXPECT_EQ(gallery.reviews[0].photos, ids({ 2 }));
    EXPECT_EQ(gallery.reviews[0].reason, QStringLiteral("构图待确认"));
    // Index 1 is the unfiltered cluster [1, 2], as [3] comes first. The narrowed cluster must
    // carry the same tier.
    EXPECT_EQ(gallery.reviews[0].tier, desk.reviewClusters[1].tier);
    EXPECT_EQ(gallery.ids, ids({ 2 }));
    desk.setQuery(QString());

    desk.setFilter(GalleryStatus::similar);
    gallery = desk.gallerySections();
    // Neither group is reordered: nothing in the first is kept and everything in the second is.
    // Photo 7 belongs to no group and drops out.
    EXPECT_EQ(photoLists(gallery.similarGroups, &BurstSection::photoIDs),
        (QList<QList<QString>> { ids({ 1, 2, 3 }), ids({ 4, 5, 6 }) }));
    EXPECT_EQ(gallery.ids, ids({ 1, 2, 3, 4, 5, 6 }));
    EXPECT_TRUE(gallery.showingBursts);

    desk.setFilter(GalleryStatus::burst);
    gallery = desk.gallerySections();
    EXPECT_EQ(gallery.ids, desk.facets().matches) << "the matches as they are";
    EXPECT_EQ(gallery.scenes, desk.sceneSections(gallery.ids));
    EXPECT_FALSE(gallery.scenes.isEmpty());
    EXPECT_TRUE(gallery.showingBursts);

    desk.setFilter(GalleryStatus::keep);
    gallery = desk.gallerySections();
    // Comparing the whole struct also proves that every section list is empty and showingBursts
    // has its default for a plain status.
    EXPECT_EQ(gallery, (GallerySections { .ids = ids({ 4, 5, 6, 7 }) }));
}

TEST_F(DeskTest, CoverageIsMemoisedUntilTheNextJob)
{
    Desk desk(probe.services());
    EXPECT_TRUE(desk.moments().isEmpty());
    EXPECT_TRUE(desk.sectionShortfalls().isEmpty());
    EXPECT_TRUE(desk.unkeptPortraitGroups().isEmpty());
    // The empty value is kept as the answer.
    EXPECT_EQ(desk.cachedMoments, QList<MomentCoverage>());
    EXPECT_EQ(desk.cachedShortfalls, QList<QString>());
    EXPECT_EQ(desk.cachedUnkeptPortraitGroups, QList<PhotoGroup>());

    WeddingJob job = reviewJob({ 0, 5, 10 });
    job.rules.note = QStringLiteral("仪式 5 张");
    desk.load(job, true);
    // Loading a job must empty all three caches, or the empty answers from before the load would
    // be served for the new job.
    EXPECT_FALSE(desk.cachedMoments);
    EXPECT_FALSE(desk.cachedShortfalls);
    EXPECT_FALSE(desk.cachedUnkeptPortraitGroups);
    // The expected values come from calling the coverage functions directly with the same job and
    // proposals, so the cache may change the cost but not the result.
    EXPECT_EQ(desk.moments(), momentCoverage(*desk.job(), desk.proposals()));
    EXPECT_EQ(desk.sectionShortfalls(), sectionShortfalls(*desk.job(), desk.proposals()));
    EXPECT_TRUE(desk.cachedMoments);
}

TEST_F(DeskTest, UnkeptPortraitGroupsNeedTwoFormalPortraitsAndAnAvailablePhoto)
{
    const QList<Face> lineUp { Fixtures::face(0.1, 0.4, 0.08, 0.1), Fixtures::face(0.4, 0.42, 0.08, 0.1),
        Fixtures::face(0.7, 0.4, 0.08, 0.1) };
    struct Case {
        const char *name;
        QList<QString> group;
        std::function<void(WeddingJob &)> shape;
        bool listed;
    };
    const auto none = [](WeddingJob &) {};
    const auto exclude = [](WeddingJob &job, std::initializer_list<int> numbers) {
        for (int n : numbers)
            job.decisions[id(n)] = ManualChoice::exclude;
    };
    const QList<Case> cases {
        { "none kept", ids({ 1, 2, 3 }), none, true },
        { "one kept", ids({ 1, 2, 3 }), [](WeddingJob &job) { job.decisions[id(3)] = ManualChoice::keep; },
            false },
        { "all excluded or unreadable", ids({ 1, 2, 3 }),
            [&](WeddingJob &job) {
                // With 1 and 3 excluded and photo 2, at index 1, unreadable, no photo is left to
                // choose.
                exclude(job, { 1, 3 });
                job.photos[1].error = QStringLiteral("无法读取");
            },
            false },
        { "one readable left", ids({ 1, 2, 3 }),
            [&](WeddingJob &job) {
                // Photo 3 is the one left, and it has no line-up. The available photo needn't be a
                // formal portrait, and excluded photos still count towards the two.
                exclude(job, { 1, 2 });
            },
            true },
        { "a missing photo counts as readable", { id(1), id(2), QStringLiteral("missing.jpg") },
            [&](WeddingJob &job) {
                exclude(job, { 1, 2 });
            },
            true },
        { "a single formal portrait", ids({ 1, 3 }), none, false },
        { "one photo", ids({ 1 }), none, false },
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        WeddingJob job = reviewJob({ 0, 5, 10 });
        // Photos 1 and 2 get the line-up and photo 3 doesn't, so [1, 2, 3] holds two formal
        // portraits and [1, 3] only one.
        job.photos[0].faces = lineUp;
        job.photos[1].faces = lineUp;
        job.groups.append(PhotoGroup { .photos = row.group });
        row.shape(job);
        Desk desk(probe.services());
        desk.load(job, true);
        EXPECT_EQ(desk.unkeptPortraitGroups(), row.listed ? job.groups : QList<PhotoGroup>());
    }
}

} // namespace
