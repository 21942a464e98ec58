/*
 * Checks what the controller answers about a single photo: which photos it is compared with, which
 * could replace it, whether a review comparison opens, and what name and preview location it has.
 * The first test loads a job and then fills the lookup maps by hand, so that overlapping groups of
 * known content show which rule wins. The others shape the job itself, through plan states, read
 * errors and renamed stems, and load it before asking.
 */
#include "DeskFixture.h"
#include "ReviewJobs.h"

#include "workspace/Desk.h"

namespace {

// A photo's relations as the applied job leaves them: run [1, 2] and a run [4, 10]; similar-frame groups
// [1, 2, 3, 4] and [5, 6]; the comparison group [1, 2, 3, 7] and the group of 8 alone.
void relate(Desk &desk)
{
    // Each photo maps to its whole run, itself included, which is why results contain the photo
    // asked about.
    for (int n : { 1, 2 })
        desk.runByPhoto.insert(id(n), ids({ 1, 2 }));
    desk.runByPhoto.insert(id(4), ids({ 4, 10 }));
    const PhotoGroup similar { .photos = ids({ 1, 2, 3, 4 }) };
    const PhotoGroup pair { .photos = ids({ 5, 6 }) };
    for (int n : { 1, 2, 3, 4 })
        desk.visualGroupByID.insert(id(n), similar);
    for (int n : { 5, 6 })
        desk.visualGroupByID.insert(id(n), pair);
    // Photo 1 is now in a run of two and in two different groups of four, so the answer tells
    // which map was used.
    const PhotoGroup group { .photos = ids({ 1, 2, 3, 7 }) };
    for (int n : { 1, 2, 3, 7 })
        desk.groupByID.insert(id(n), group);
    desk.groupByID.insert(id(8), PhotoGroup { .photos = ids({ 8 }) });
}

// Burst looks at the run first and similar at the similar frames. Under keep the comparison group
// comes first, then the run, then the similar frames: photo 4 has no comparison group, so its run
// [4, 10] beats its similar group. A filter whose own map has no entry falls through, as photo 5
// does under burst and photo 7 under similar.
TEST_F(DeskTest, ComparisonPhotosTakeTheFirstRuleThatApplies)
{
    Desk desk(probe.services());
    desk.load(reviewJob({ 0, 5, 10, 15, 20, 25, 30, 35 }), true);
    // Comes after the load, so these hand-made entries are the ones in force when the queries run.
    relate(desk);
    struct Case {
        GalleryStatus filter;
        int photo;
        QList<QString> compared;
    };
    const QList<Case> cases {
        { GalleryStatus::burst, 1, ids({ 1, 2 }) }, // the run, though the group is larger
        { GalleryStatus::similar, 1, ids({ 1, 2, 3, 4 }) }, { GalleryStatus::keep, 1, ids({ 1, 2, 3, 7 }) },
        { GalleryStatus::keep, 4, ids({ 4, 10 }) }, { GalleryStatus::keep, 5, ids({ 5, 6 }) },
        { GalleryStatus::burst, 5, ids({ 5, 6 }) }, { GalleryStatus::similar, 7, ids({ 1, 2, 3, 7 }) },
        { GalleryStatus::keep, 8, ids({ 8 }) }, // a group of one counts for nothing
    };
    for (const Case &item : cases) {
        desk.setFilter(item.filter);
        EXPECT_EQ(desk.comparisonPhotos(id(item.photo)), item.compared)
            << int(item.filter) << ' ' << item.photo;
    }

    desk.setFilter(GalleryStatus::keep);
    desk.statusByID[id(1)] = GalleryStatus::keep;
    desk.statusByID[id(2)] = GalleryStatus::keep;
    desk.statusByID[id(3)] = GalleryStatus::exclude;
    desk.statusByID[id(7)] = GalleryStatus::review;
    // Candidates are the rest of [1, 2, 3, 7] with status keep. For photo 1 that leaves 2, as 3 is
    // excluded and 7 is under review; photo 3 gets both 1 and 2.
    EXPECT_EQ(desk.replacementOptions(id(1)), ids({ 2 }));
    EXPECT_EQ(desk.replacementOptions(id(3)), ids({ 1, 2 }));
    EXPECT_TRUE(desk.replacementOptions(id(8)).isEmpty());

    EXPECT_EQ(desk.group(id(7))->photos, ids({ 1, 2, 3, 7 }));
    // Photo 6 has similar frames but no comparison group, and this lookup uses the comparison
    // groups alone.
    EXPECT_FALSE(desk.group(id(6)));
}

TEST_F(DeskTest, ReviewComparisonOnlyForReadablePhotosUnderReview)
{
    // The first three values lie close together, which puts photo 2 in the run of photo 1, as the
    // candidate check below needs.
    WeddingJob job = reviewJob({ 0, 0.3, 0.6, 5 });
    // Photo 4 is put under review too, so only its read error can be the reason it is refused. Ids
    // count from 1 and the list from 0, so it is photos[3].
    for (int n : { 1, 3, 4 })
        (*job.plan)[id(n)].state = ProposalState::review;
    job.photos[3].error = QStringLiteral("无法读取");
    (*job.plan)[id(2)].state = ProposalState::keep;
    Desk desk(probe.services());
    desk.load(job, true);

    EXPECT_FALSE(desk.reviewComparison(id(2), {})) << "kept";
    EXPECT_FALSE(desk.reviewComparison(id(4), {})) << "unreadable";
    EXPECT_FALSE(desk.reviewComparison(QStringLiteral("missing.JPG"), {}));

    // The same question twice gives two comparisons with different ids, so equal arguments don't
    // make them the same one.
    const std::optional<PhotoComparison> first = desk.reviewComparison(id(1), ids({ 1, 3 }));
    const std::optional<PhotoComparison> second = desk.reviewComparison(id(1), ids({ 1, 3 }));
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->id, second->id);
    EXPECT_EQ(first->reference, id(1));
    ASSERT_TRUE(first->review);
    EXPECT_EQ(first->review->queue, ids({ 1, 3 }));
    EXPECT_FALSE(first->candidates.contains(id(1)));
    // Equal sizes mean that no candidate appears twice. With the reference left out of them, the
    // members come to the candidates plus one.
    EXPECT_EQ(
        QSet<QString>(first->candidates.cbegin(), first->candidates.cend()).size(), first->candidates.size());
    EXPECT_TRUE(first->candidates.contains(id(2))) << "a readable frame of its run";
    EXPECT_EQ(first->members.size(), first->candidates.size() + 1);

    // Photo 3 is in both clusters and the single one stands first, so finding the pair shows that
    // a cluster of one is passed over.
    desk.reviewClusters = {
        ReviewCluster { .reason = QStringLiteral("单张"), .photos = ids({ 3 }) },
        ReviewCluster { .reason = QStringLiteral("一组"), .photos = ids({ 1, 3 }) },
    };
    ASSERT_TRUE(desk.reviewGroup(id(3)));
    EXPECT_EQ(desk.reviewGroup(id(3))->reason, QStringLiteral("一组"));
    EXPECT_FALSE(desk.reviewGroup(id(2)));
}

TEST_F(DeskTest, NamesAndPreviewsOfAPhoto)
{
    Photo photo = frame(QStringLiteral("day/IMG_1.CR3"), 0);
    Desk desk(probe.services());
    EXPECT_EQ(desk.displayName(photo), QStringLiteral("IMG_1.CR3"));
    EXPECT_EQ(desk.nameStem(photo), QStringLiteral("IMG_1"));
    photo.preview = QStringLiteral("p.jpg");
    EXPECT_FALSE(desk.preview(photo)) << "no project open";

    WeddingJob job = reviewJob({ 0 });
    desk.load(job, true);
    EXPECT_EQ(desk.displayName(photo), QStringLiteral("IMG_1.CR3"));
    // Keyed by the photo's path and holding the stem only, so the shown name keeps the extension:
    // Ceremony-01 becomes Ceremony-01.CR3.
    job.renamedStems = std::map<QString, QString> { { photo.path, QStringLiteral("Ceremony-01") } };
    // The controller sees the change only once the edited job is loaded again.
    desk.load(job, false);
    EXPECT_EQ(desk.displayName(photo), QStringLiteral("Ceremony-01.CR3"));
    EXPECT_EQ(desk.nameStem(photo), QStringLiteral("Ceremony-01"));

    const QString folder = desk.projectPreviewDirectory->toLocalFile();
    // In a URL # and ? would start a fragment and a query; getting the same path back shows that
    // they were encoded as part of the file name.
    for (const QString &name : { QStringLiteral("p.jpg"), QStringLiteral("a#1?.jpg") }) {
        photo.preview = name;
        const std::optional<QUrl> url = desk.preview(photo);
        ASSERT_TRUE(url) << name.toStdString();
        EXPECT_EQ(url->toLocalFile(), folder + name);
    }
    // The name comes from the job file: anything but a plain file name gives no location.
    for (const QString &name : { QString(), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("../x"),
             QStringLiteral("a/b.jpg"), QStringLiteral("/etc/passwd") }) {
        // A dot names the folder itself, two dots lead out of it, and a slash leads into another
        // folder or to an absolute path.
        photo.preview = name;
        EXPECT_FALSE(desk.preview(photo)) << name.toStdString();
    }
}

} // namespace
