/*
 * Checks that the figures a desk carries from one edit to the next match those computed from
 * scratch. A job with many relations is loaded into one desk, which then goes through a list of
 * edits and filter changes. After each step a second desk loads the same job, takes over the same
 * filters, and its derived values are compared with the first. The steps build on each other, so
 * their order is part of the test.
 */
#include "DeskFixture.h"
#include "ReviewJobs.h"
#include "SimilarityFixtures.h"

#include "selection/MomentCoverage.h"
#include "workspace/Desk.h"

#include <functional>

namespace {

// A wedding of twelve frames with moments, a section minimum, doubts of the engine, a group of formal
// portraits and a path listed twice (its second record unreadable).
WeddingJob derivedStateJob()
{
    WeddingJob job = reviewJob({ 0, 0.3, 5, 10, 60, 60.3, 65, 120, 125, 180, 185, 240 });
    const QList<Face> lineUp { Fixtures::face(0.1, 0.4, 0.08, 0.1), Fixtures::face(0.4, 0.42, 0.08, 0.1),
        Fixtures::face(0.7, 0.4, 0.08, 0.1) };
    // Numbers start at 1 and the list at 0, so id(n) belongs to photos[n - 1].
    for (int n : { 5, 6, 7 })
        job.photos[n - 1].faces = lineUp;
    job.groups.append(PhotoGroup { .photos = ids({ 5, 6, 7 }) });
    job.groups.append(PhotoGroup { .photos = ids({ 1, 2 }) });
    const std::pair<int, Topic> moments[] = { { 1, Topic::vows }, { 2, Topic::vows }, { 3, Topic::rings },
        { 4, Topic::tea }, { 8, Topic::toast }, { 9, Topic::toast } };
    for (const auto &[n, topic] : moments)
        job.photos[n - 1].topics = QList<Topic> { topic };
    // Both minimums are close to what the plan below gives, so single edits can move them. Of the
    // toast photos, 8 is proposed for keeping and 9 is an alternate, against a minimum of 2.
    job.rules.sectionMinimums = std::map<WeddingSection, int> { { WeddingSection::ceremony, 3 } };
    job.rules.momentMinimums = std::map<WeddingMoment, int> { { WeddingMoment::toast, 2 } };
    // Photos 3, 6, 9 and 12 become alternates and the rest keeps. The next loop moves 1, 2 and 10
    // to review, which leaves 4, 5, 7, 8 and 11 as keeps.
    for (int n = 1; n <= 12; ++n)
        (*job.plan)[id(n)].state = n % 3 == 0 ? ProposalState::alternate : ProposalState::keep;
    for (int n : { 1, 2, 10 }) {
        (*job.plan)[id(n)].state = ProposalState::review;
        (*job.plan)[id(n)].reason = QStringLiteral("构图待确认");
    }
    // A copy of photo 4 with the same path, so the job has thirteen records for twelve ids. An
    // edit of photo 4 therefore concerns both records.
    Photo twice = job.photos[3];
    twice.error = QStringLiteral("无法读取");
    job.photos.append(twice);
    return job;
}

// What a controller derives from the job it holds, compared with a new controller that applies the same
// job with every relation rebuilt and the same gallery filters.
void expectFullDerivation(Desk &desk, DeskServices services)
{
    // A new desk has no earlier job to carry figures over from, so whatever it holds comes from
    // this one load.
    Desk full(std::move(services));
    full.load(*desk.job(), true);
    // Set after the load and copied one by one, because the visible photos and sections depend on
    // them as well as on the job.
    full.setFilter(desk.filter());
    full.setTopic(desk.topic());
    full.setQuery(desk.query());
    full.setReviewTier(desk.reviewTier());
    full.setHideDeferredReviews(desk.hideDeferredReviews());
    full.setCoverageIDs(desk.coverageIDs());

    EXPECT_EQ(desk.proposals(), full.proposals());
    EXPECT_EQ(desk.photos(), full.photos());
    EXPECT_EQ(desk.statusByID, full.statusByID);
    EXPECT_EQ(desk.statusCounts, full.statusCounts);
    EXPECT_EQ(desk.reviewClusters, full.reviewClusters);
    EXPECT_EQ(desk.reviewTierByID, full.reviewTierByID);
    EXPECT_EQ(desk.tagsByID, full.tagsByID);
    EXPECT_EQ(desk.moments(), full.moments());
    // Compared with the function itself too, so a mistake that both desks share would still show.
    EXPECT_EQ(desk.moments(), momentCoverage(*desk.job(), desk.proposals()));
    EXPECT_EQ(desk.sectionShortfalls(), full.sectionShortfalls());
    EXPECT_EQ(desk.unkeptPortraitGroups(), full.unkeptPortraitGroups());
    EXPECT_EQ(desk.statusIDs(), full.statusIDs());
    EXPECT_EQ(desk.facets(), full.facets());
    EXPECT_EQ(desk.gallerySections(), full.gallerySections());
    for (const GalleryStatus status : allCases<GalleryStatus>())
        EXPECT_EQ(desk.count(status), full.count(status)) << rawValue(status).toStdString();
}

// Every figure the controller keeps or updates from one applied job to the next equals a full derivation
// after any sequence of edits: keeps, excludes, doubts, undos, stars, deferrals, topic edits, anchors and
// filter changes.
TEST_F(DeskTest, DerivedFiguresAfterEveryEditEqualAFullDerivation)
{
    Desk desk(probe.services());
    desk.load(derivedStateJob(), true);
    // Looks the photo up when a step runs, so the anchor step gets the photo as the earlier edits
    // left it.
    const auto photoOf = [&desk](int n) { return desk.photos().value(id(n)); };
    // Each step starts from the state the one before it left, and an undo takes back an earlier
    // step. Inserting, removing or moving a row changes what the later ones test.
    const struct {
        const char *name;
        std::function<void()> step;
    } steps[] = {
        { "opened", [] {} },
        { "a photo under review kept", [&] { desk.choices({ id(1) }, ManualChoice::keep); } },
        { "a kept portrait excluded", [&] { desk.choices({ id(5) }, ManualChoice::exclude); } },
        { "a kept photo sent to review", [&] { desk.choices({ id(8) }, ManualChoice::review); } },
        { "the photographer's doubt on a photo under review",
            [&] { desk.choices({ id(2) }, ManualChoice::review); } },
        { "the review filter", [&] { desk.setFilter(GalleryStatus::review); } },
        { "three kept at once",
            [&] {
                // Mixes two alternates, 3 and 6, with photo 4, which the plan already keeps.
                desk.choices({ id(3), id(4), id(6) }, ManualChoice::keep);
            } },
        { "one kept of a group",
            [&] {
                desk.keepOnly(id(6), ids({ 5, 6, 7 }));
            } },
        { "the last portrait excluded",
            [&] {
                // Leaves the group of 5, 6 and 7 without a kept photo, the case that
                // unkeptPortraitGroups reports.
                desk.choices(QSet<QString>({ id(6), id(7) }), ManualChoice::exclude);
            } },
        { "a topic filter under all",
            [&] {
                desk.setFilter(GalleryStatus::all);
                desk.setTopic(Topic::vows);
            } },
        { "stars", [&] { desk.setRating(3, { id(4) }); } },
        { "undone", [&] { desk.undoReviewEdit(); } },
        { "undone again", [&] { desk.undoReviewEdit(); } },
        { "a decision cleared", [&] { desk.choices({ id(1) }, std::nullopt); } },
        { "a search", [&] { desk.setQuery(QStringLiteral("0007")); } },
        { "deferred and hidden",
            [&] {
                // The search and the topic are cleared first, so that only the review filter and
                // the hiding of deferred photos decide what is shown.
                desk.setQuery(QString());
                desk.setTopic(std::nullopt);
                desk.setDeferred({ id(8) }, true);
                desk.setFilter(GalleryStatus::review);
                desk.setHideDeferredReviews(true);
            } },
        { "a topic added", [&] { desk.tag({ id(10) }, { Topic::toast }, false); } },
        { "the unreadable record's path kept", [&] { desk.choices({ id(4) }, ManualChoice::exclude); } },
        { "an anchor", [&] { desk.setAnchor(photoOf(11), WeddingMoment::toast); } },
        { "the anchor undone", [&] { desk.undoReviewEdit(); } },
        { "the keep filter", [&] { desk.setFilter(GalleryStatus::keep); } },
        { "a photo kept under the keep filter", [&] { desk.choices({ id(9) }, ManualChoice::keep); } },
        { "and excluded again", [&] { desk.choices({ id(9) }, ManualChoice::exclude); } },
        { "a topic filter over the kept photos",
            [&] {
                desk.setTopic(Topic::toast);
                // Photo 9 has the filtered topic and photo 3 has rings, so one edit touches a
                // photo inside the filter and one outside it.
                desk.choices({ id(3), id(9) }, ManualChoice::keep);
            } },
        { "one of the topic and one of another excluded",
            [&] {
                desk.choices({ id(3), id(9) }, ManualChoice::exclude);
            } },
        { "a review tier, then a photo under review kept",
            [&] {
                desk.setTopic(std::nullopt);
                desk.setFilter(GalleryStatus::review);
                desk.setHideDeferredReviews(false);
                // The tier comes from the first cluster at this point, so that cluster passes the
                // filter and the photo kept next leaves a list it was in. value(0) gives a default
                // instead of failing if there is no cluster.
                desk.setReviewTier(desk.reviewClusters.value(0).tier);
                desk.choices({ desk.reviewClusters.value(0).photos.value(0) }, ManualChoice::keep);
            } },
        { "undone under the review filter",
            [&] {
                // The tier is cleared before the undo, so the returning photo meets only the
                // review filter.
                desk.setReviewTier(std::nullopt);
                desk.undoReviewEdit();
            } },
    };
    for (const auto &row : steps) {
        SCOPED_TRACE(row.name);
        row.step();
        // Comparing after every step, not just at the end, ties a difference to the edit that
        // caused it.
        expectFullDerivation(desk, probe.services());
    }
}

} // namespace
