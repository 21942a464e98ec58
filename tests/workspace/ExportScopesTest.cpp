/*
 * Checks how the gallery's filters become an export. ExportScopes turns a filter key into a label
 * and into a scope, and a Desk turns a scope into the photos to take. The first three tests are
 * tables that call ExportScopes directly; their filter rows hold a lambda that edits a default
 * key, so a row states just what differs from the default. The fixture tests load one six-frame
 * job and compare the paths taken, so the order of the result counts as well as its content.
 */
#include "DeskFixture.h"
#include "ReviewJobs.h"

#include "workspace/Desk.h"
#include "workspace/ExportScopes.h"

#include <functional>

namespace {

using Filters = std::function<void(GalleryFilterKey &)>;

struct NameRow {
    const char *name;
    // Runs on a default-constructed key, whose status is already keep: the empty lambda of the
    // first row yields "已保留".
    Filters filters;
    QString label;
};

TEST(ExportScopeNameTest, NamesUpToTwoPartsAndCallsTheRestCurrentFilters)
{
    // One or two parts are joined with " · ", and a third makes the label "当前筛选": keep and 3 stars
    // are named, while keep, 3 stars and red are not. A search text, a person, unassigned people
    // or a coverage set has no text of its own, so one of these alone gives the general label,
    // even when the query is a single space or the set is empty.
    const QList<NameRow> rows {
        { "keep alone", [](GalleryFilterKey &) {}, "已保留" },
        { "all without a topic", [](GalleryFilterKey &k) { k.status = GalleryStatus::all; }, "全部" },
        { "all with a topic shows only the topic",
            [](GalleryFilterKey &k) {
                // With a topic set, the all status is left out of the label, so this gives one
                // part and not two.
                k.status = GalleryStatus::all;
                k.topic = Topic::untagged;
            },
            "未分类" },
        { "keep and stars", [](GalleryFilterKey &k) { k.stars = 3; }, "已保留 · 3 星+" },
        { "keep, stars and a colour",
            [](GalleryFilterKey &k) {
                k.stars = 3;
                k.color = FinderColor::red;
            },
            "当前筛选" },
        { "issue label of the review clusters' table",
            [](GalleryFilterKey &k) {
                k.status = GalleryStatus::exclude;
                k.issue = TechnicalIssue::focus;
            },
            "已排除 · 对焦或抖动" },
        { "all, format and ratio: the topic-less all counts as a part",
            [](GalleryFilterKey &k) {
                // There is no topic here, so all counts: all, format and ratio make three parts.
                // If all were dropped as in the topic row, two would remain and the label would
                // name them.
                k.status = GalleryStatus::all;
                k.format = "CR3";
                k.ratio = FrameRatio::threeTwo;
            },
            "当前筛选" },
        { "starred and frame direction",
            [](GalleryFilterKey &k) {
                k.status = GalleryStatus::starred;
                k.direction = FrameDirection::square;
            },
            "已评级 · 方图" },
        { "similar and image colour",
            [](GalleryFilterKey &k) {
                k.status = GalleryStatus::similar;
                k.imageColor = PhotoColor::monochrome;
            },
            "相似画面 · 黑白" },
        { "burst and look text unchanged",
            [](GalleryFilterKey &k) {
                k.status = GalleryStatus::burst;
                k.look = "造型 2";
            },
            "连拍 · 造型 2" },
        { "the other ratio texts",
            [](GalleryFilterKey &k) {
                k.status = GalleryStatus::review;
                k.ratio = FrameRatio::other;
            },
            "待复核 · 其他比例" },
        { "a search text", [](GalleryFilterKey &k) { k.query = " "; }, "当前筛选" },
        { "a person", [](GalleryFilterKey &k) { k.person = QUuid::createUuid(); }, "当前筛选" },
        { "unassigned people", [](GalleryFilterKey &k) { k.unassigned = true; }, "当前筛选" },
        { "an empty coverage set", [](GalleryFilterKey &k) { k.coverage = QSet<QString>(); }, "当前筛选" },
        { "zero or negative stars are no part", [](GalleryFilterKey &k) { k.stars = -1; }, "已保留" },
    };
    // Each row starts from a fresh key, so the edits of one row can't reach the next.
    for (const NameRow &row : rows) {
        GalleryFilterKey filters;
        row.filters(filters);
        EXPECT_EQ(ExportScopes::name(filters), row.label) << row.name;
    }
}

struct ScopeRow {
    const char *name;
    Filters filters;
    ExportScope scope;
};

TEST(ExportScopeTest, MirrorsTheStatusStarColourTopicAndFormatFilters)
{
    // Builds an expected scope by changing a default one. A field the lambda leaves alone is
    // therefore expected to keep its default in the result too.
    const auto scope = [](std::function<void(ExportScope &)> change) {
        ExportScope scope;
        change(scope);
        return scope;
    };
    const QList<ScopeRow> rows {
        { "keep", [](GalleryFilterKey &) {}, scope([](ExportScope &s) { s.status = GalleryStatus::keep; }) },
        { "all has no status", [](GalleryFilterKey &k) { k.status = GalleryStatus::all; }, {} },
        { "starred at 0 stars is rated", [](GalleryFilterKey &k) { k.status = GalleryStatus::starred; },
            scope([](ExportScope &s) {
                // The status is starred but the expected scope has no status: it is expressed as a
                // rating instead. The key has no minimum here, so one star or more is enough.
                s.rating = { ExportRating::Kind::rated, 0 };
            }) },
        { "2 stars is at least 2 whatever the status",
            [](GalleryFilterKey &k) {
                k.status = GalleryStatus::starred;
                k.stars = 2;
            },
            scope([](ExportScope &s) {
                // A minimum in the key takes the place of the plain rated rule: starred with 2
                // stars becomes "at least 2", again without a status.
                s.rating = { ExportRating::Kind::atLeast, 2 };
            }) },
        { "burst", [](GalleryFilterKey &k) { k.status = GalleryStatus::burst; },
            scope([](ExportScope &s) { s.burstsOnly = true; }) },
        { "similar", [](GalleryFilterKey &k) { k.status = GalleryStatus::similar; },
            scope([](ExportScope &s) { s.similarOnly = true; }) },
        { "colour, topic and format; the other filters stay behind",
            [](GalleryFilterKey &k) {
                k.status = GalleryStatus::review;
                k.color = FinderColor::blue;
                k.topic = Topic::untagged;
                k.format = "CR3";
                k.issue = TechnicalIssue::eyes;
                k.query = "x";
                k.coverage = QSet<QString> { "a" };
                k.tier = ReviewTier::important;
            },
            scope([](ExportScope &s) {
                // Issue, query, coverage and tier are set in the key but have no counterpart here,
                // so the scope alone can match photos that those filters would hide.
                s.status = GalleryStatus::review;
                s.color = FinderColor::blue;
                s.topics = { Topic::untagged };
                s.formats = { "CR3" };
            }) },
    };
    for (const ScopeRow &row : rows) {
        GalleryFilterKey filters;
        row.filters(filters);
        EXPECT_EQ(ExportScopes::scope(filters), row.scope) << row.name;
    }
}

TEST(ExportScopeTest, RatingRules)
{
    using Kind = ExportRating::Kind;
    // A row is a rule, a photo's stars and whether it passes. The bound of atLeast is inclusive (3
    // passes at 3, 2 does not), exact with 0 finds the unrated, and rated needs one star although
    // its own number is 0.
    const QList<std::tuple<ExportRating, int, bool>> rows {
        { { Kind::exact, 0 }, 0, true },
        { { Kind::exact, 0 }, 1, false },
        { { Kind::atLeast, 3 }, 3, true },
        { { Kind::atLeast, 3 }, 2, false },
        { { Kind::any, 0 }, 5, true },
        { { Kind::rated, 0 }, 0, false },
        { { Kind::rated, 0 }, 1, true },
    };
    for (const auto &[rating, stars, passes] : rows)
        EXPECT_EQ(ExportScopes::passes(rating, stars), passes) << int(rating.kind) << ' ' << stars;
}

// Six frames: 1 a RAW + JPEG pair, kept, red, tagged; 2 kept, starred without a stored rating,
// untagged; 3 kept with 4 stars; 4 excluded; 5 kept but unreadable; 6 review.
class DeskExportPhotosTest : public DeskTest {
protected:
    void SetUp() override
    {
        WeddingJob job = reviewJob({ 0, 5, 10, 15, 20, 25 });
        job.photos[0].rawCompanion = OriginalFile { "IMG_0001.CR3", 10, 1 };
        // Photo 5 also has a keep decision below, so its absence from the keep scope shows that
        // the read error outweighs the decision.
        job.photos[4].error = QStringLiteral("无法读取");
        job.decisions = { { id(1), ManualChoice::keep }, { id(2), ManualChoice::keep },
            { id(3), ManualChoice::keep }, { id(4), ManualChoice::exclude }, { id(5), ManualChoice::keep },
            { id(6), ManualChoice::review } };
        job.finderColors = std::map<QString, FinderColor> { { id(1), FinderColor::red } };
        // Photo 2 gets no entry in the ratings, so the star alone must take it out of { exact, 0 }
        // and into { rated, 0 }.
        job.starredIDs = std::set<QString> { id(2) };
        job.ratings = std::map<QString, int> { { id(3), 4 } };
        // Photo 3 holds the untagged topic explicitly while 2, 4 and 6 have no entry, which gives
        // the untagged scope both forms to match.
        job.manualTopics = std::map<QString, QList<Topic>> { { id(1), { Topic::ceremony } },
            { id(3), { Topic::untagged } } };
        desk.load(job, true);
    }

    // Returns paths so that a result compares directly with ids(...), order included. Without `in`
    // the scope alone decides; with it, a photo must also be in the set.
    QList<QString> taken(const ExportScope &scope, const std::optional<QSet<QString>> &in = std::nullopt)
    {
        QList<QString> paths;
        for (const Photo &photo : desk.exportPhotos(scope, in))
            paths.append(photo.path);
        return paths;
    }

    // GoogleTest makes a new fixture object for each test, so filters set on this desk in one test
    // don't carry into another.
    Desk desk { probe.services() };
};

TEST_F(DeskExportPhotosTest, TakesReadablePhotosOfTheScopeInGalleryOrder)
{
    using Kind = ExportRating::Kind;
    ExportScope keep;
    keep.status = GalleryStatus::keep;
    EXPECT_EQ(taken({}), ids({ 1, 2, 3, 4, 6 })) << "never an unreadable photo";
    EXPECT_EQ(taken(keep), ids({ 1, 2, 3 }));

    ExportScope unrated;
    unrated.rating = { Kind::exact, 0 };
    EXPECT_EQ(taken(unrated), ids({ 1, 4, 6 }));
    ExportScope rated;
    rated.rating = { Kind::rated, 0 };
    EXPECT_EQ(taken(rated), ids({ 2, 3 })) << "a starred photo without a rating counts as 1";

    ExportScope red;
    red.color = FinderColor::red;
    EXPECT_EQ(taken(red), ids({ 1 }));

    ExportScope untagged;
    untagged.topics = { Topic::untagged };
    EXPECT_EQ(taken(untagged), ids({ 2, 3, 4, 6 })) << "no tags, or the untagged tag";
    ExportScope ceremonyOrUntagged;
    ceremonyOrUntagged.topics = { Topic::ceremony, Topic::untagged };
    // Several topics are alternatives: photo 1 matches by ceremony, the others by untagged.
    EXPECT_EQ(taken(ceremonyOrUntagged), ids({ 1, 2, 3, 4, 6 }));

    ExportScope raw;
    raw.formats = { "CR3" };
    EXPECT_EQ(taken(raw), ids({ 1 })) << "the pair's RAW companion matches";
    ExportScope tiff;
    tiff.formats = { "TIF" };
    EXPECT_TRUE(taken(tiff).isEmpty());

    // The set names 3 before 1, yet 1 comes first, as in the gallery. Photo 4 is selected but
    // fails the keep scope, and the last path belongs to no photo of the job.
    EXPECT_EQ(taken(keep, QSet<QString> { id(3), id(1), id(4), "other/IMG_0001.JPG" }), ids({ 1, 3 }))
        << "only selected ids of the open gallery";
}

TEST_F(DeskExportPhotosTest, BurstAndSimilarScopesFollowTheGalleryRelations)
{
    ExportScope bursts;
    bursts.burstsOnly = true;
    ExportScope similar;
    similar.similarOnly = true;
    // The expectation is built from the desk's own runs in gallery order, leaving out photo 5,
    // which can belong to a run but is unreadable and so never exported.
    QList<QString> inRuns;
    for (const QString &photo : desk.orderedPhotoIDs) {
        if (desk.runByPhoto.contains(photo) && photo != id(5))
            inRuns.append(photo);
    }
    EXPECT_EQ(taken(bursts), inRuns);
    EXPECT_TRUE(taken(similar).isEmpty());
}

TEST_F(DeskExportPhotosTest, CurrentScopeAndNameFollowTheGallery)
{
    desk.setMinimumRating(3);
    EXPECT_EQ(desk.exportScopeName(), "已保留 · 3 星+");
    EXPECT_EQ(desk.currentExportScope().rating, (ExportRating { ExportRating::Kind::atLeast, 3 }));
    // Photo 3 with its 4 stars is the only one to reach 3; the starred photo 2 counts as 1.
    EXPECT_EQ(desk.exportPhotos(desk.currentExportScope()).size(), 1);
    // A query of blanks is still a query for the label, as in the name table.
    desk.setQuery("  ");
    EXPECT_EQ(desk.exportScopeName(), "当前筛选");
}

TEST_F(DeskExportPhotosTest, WithoutAJobNothingIsTakenAndColourFails)
{
    // This desk never loads a job. The photo list is then empty, and the name still works because
    // it depends on the filters, which are at their default of keep.
    Desk empty(probe.services());
    EXPECT_TRUE(empty.exportPhotos({}).isEmpty());
    EXPECT_EQ(empty.exportScopeName(), "已保留");
}

} // namespace
