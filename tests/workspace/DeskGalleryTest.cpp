/*
 * Checks how a Desk filters and counts the photos of a loaded job. The first tests hand
 * galleryResults a filter key, a list of ids and a switch for facet counting, and compare the
 * FacetCounts that come back; the later ones set filters on the desk itself and read galleryKey
 * and facets. The expected numbers are counted by hand from the twelve photos of facetJob, so
 * changing one photo there shifts figures in several tests at once. Caching is watched through
 * galleryQueries, which goes up when the facets are computed again.
 */
#include "DeskFixture.h"
#include "GroupingFixtures.h"

#include "workspace/Desk.h"

#include <QSignalSpy>

#include <functional>

namespace {

// Photos 1-6 lie in the look folder Look1, 7-11 in Look2, 12 in none.
QString pid(int n)
{
    // The number is padded to two digits, so pid(5) is "Look1/P05.JPG" and pid(12) is plain
    // "P12.JPG"; the companion path written out for photo 5 follows the same pattern.
    const QString name = QStringLiteral("P%1.JPG").arg(n, 2, 10, QLatin1Char('0'));
    return n == 12 ? name : QStringLiteral("Look%1/").arg(n <= 6 ? 1 : 2) + name;
}

QList<QString> pids(std::initializer_list<int> numbers)
{
    QList<QString> result;
    for (int n : numbers)
        result.append(pid(n));
    return result;
}

// Fixed rather than random, so the ids and the order of maps keyed by them are the same in each
// run.
const QUuid groupA = QUuid::fromString(QStringLiteral("{00000000-0000-0000-0000-00000000000a}"));
const QUuid groupB = QUuid::fromString(QStringLiteral("{00000000-0000-0000-0000-00000000000b}"));

// A portrait job of a dozen photos that between them hold every value of every facet:
//  1 solo, A;  2 couple, portrait, black and white, focus issue, A;  3 untagged, square, eyes issue, A and B;
//  4 unreadable;  5 RAW + JPEG;  6 rated 7;  7 starred only;  8 red label, couple;  9 B;  10 16:9;
//  11 deferred;  12 in no look folder. Every other photo is a landscape 3:2 colour JPEG tagged solo.
WeddingJob facetJob()
{
    WeddingJob job;
    job.root = QUrl::fromLocalFile(QStringLiteral("/photos/facets/"));
    job.finished = true;
    job.shootingType = ShootingType::portrait;
    job.plan = std::map<QString, Proposal>();
    job.manualTopics = std::map<QString, QList<Topic>>();
    // Each photo starts out alike and tagged solo; the lines after the loop replace single values,
    // so they must follow it.
    for (int n = 1; n <= 12; ++n) {
        job.photos.append(frame(pid(n), n * 5.0));
        (*job.manualTopics)[pid(n)] = { Topic::solo };
    }
    // Takes the photo number, which is one more than its index, and returns a reference so that
    // the changes below land in the job.
    const auto photo = [&job](int n) -> Photo & { return job.photos[n - 1]; };
    (*job.manualTopics)[pid(2)] = { Topic::couple };
    (*job.manualTopics)[pid(8)] = { Topic::couple };
    (*job.manualTopics)[pid(3)] = {};
    // 4000 by 6000 makes the photo upright while its ratio still counts as 3:2, so photo 2 leaves
    // the landscape count but not the threeTwo one.
    photo(2).width = 4000;
    photo(2).height = 6000;
    photo(2).monochrome = true;
    (*job.plan)[pid(2)].technicalIssues = QList<TechnicalIssue> { TechnicalIssue::focus };
    // Width alone is changed: the photo becomes square against the height that frame gave it.
    photo(3).width = 4000;
    (*job.plan)[pid(3)].technicalIssues = QList<TechnicalIssue> { TechnicalIssue::eyes };
    // Photo 4 still has the solo tag from the loop, yet the tests expect it among the untagged: a
    // manual tag does not count on an unreadable photo.
    photo(4).error = QStringLiteral("无法读取");
    photo(4).blocks.clear();
    // The companion gives photo 5 a second format, CR3, next to its own JPG.
    photo(5).rawCompanion = OriginalFile { .path = QStringLiteral("Look1/P05.CR3") };
    // A rating of 7 passes a minimum of one or two stars. Photo 7 has a star but no rating and
    // passes the minimum of one, not that of two.
    job.ratings = std::map<QString, int> { { pid(6), 7 } };
    job.starredIDs = std::set<QString> { pid(7) };
    job.finderColors = std::map<QString, FinderColor> { { pid(8), FinderColor::red } };
    photo(10).width = 1920;
    photo(10).height = 1080;
    job.deferredReviews = std::set<QString> { pid(11) };
    job.lookFolders = QList<QString> { QStringLiteral("Look1"), QStringLiteral("Look2") };
    // Photo 3 is in both groups: the group counts 3 and 2 add up to 5, but just four photos (1, 2,
    // 3, 9) are assigned, leaving 8 without a person.
    job.peopleGroups = QList<PeopleGroup> {
        PeopleGroup { .id = groupA, .name = QStringLiteral("人物 1"), .photos = pids({ 1, 2, 3 }) },
        PeopleGroup { .id = groupB, .name = QStringLiteral("人物 2"), .photos = pids({ 3, 9 }) },
    };
    return job;
}

QList<QString> allIDs()
{
    return pids({ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 });
}

TEST_F(DeskTest, GalleryFiltersMatchPhotosInTheOrderAsked)
{
    Desk desk(probe.services());
    desk.load(facetJob(), true);

    struct Case {
        const char *name;
        std::function<void(GalleryFilterKey &)> set;
        QList<QString> matches;
    };
    // A field left unset does not filter, whereas a coverage set that is present but empty matches
    // nothing.
    const QList<Case> cases {
        { "nothing set", [](GalleryFilterKey &) {}, allIDs() },
        { "untagged", [](GalleryFilterKey &key) { key.topic = Topic::untagged; }, pids({ 3, 4 }) },
        { "format", [](GalleryFilterKey &key) { key.format = QStringLiteral("CR3"); }, pids({ 5 }) },
        { "two stars", [](GalleryFilterKey &key) { key.stars = 2; }, pids({ 6 }) },
        { "one star", [](GalleryFilterKey &key) { key.stars = 1; }, pids({ 6, 7 }) },
        { "colour label", [](GalleryFilterKey &key) { key.color = FinderColor::red; }, pids({ 8 }) },
        { "portrait", [](GalleryFilterKey &key) { key.direction = FrameDirection::portrait; }, pids({ 2 }) },
        { "square ratio", [](GalleryFilterKey &key) { key.ratio = FrameRatio::square; }, pids({ 3 }) },
        { "16:9", [](GalleryFilterKey &key) { key.ratio = FrameRatio::sixteenNine; }, pids({ 10 }) },
        { "black and white", [](GalleryFilterKey &key) { key.imageColor = PhotoColor::monochrome; },
            pids({ 2 }) },
        { "issue", [](GalleryFilterKey &key) { key.issue = TechnicalIssue::eyes; }, pids({ 3 }) },
        { "look", [](GalleryFilterKey &key) { key.look = QStringLiteral("Look2"); },
            pids({ 7, 8, 9, 10, 11 }) },
        { "person", [](GalleryFilterKey &key) { key.person = groupB; }, pids({ 3, 9 }) },
        { "no person", [](GalleryFilterKey &key) { key.unassigned = true; },
            pids({ 4, 5, 6, 7, 8, 10, 11, 12 }) },
        { "deferred hidden", [](GalleryFilterKey &key) { key.hideDeferred = true; },
            pids({ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12 }) },
        { "coverage",
            [](GalleryFilterKey &key) {
                // The id "x" belongs to no photo and is ignored. The set has no order of its own:
                // 1 comes before 12 because the asked list has them so.
                key.coverage = QSet<QString> { pid(12), pid(1), "x" };
            },
            pids({ 1, 12 }) },
        { "empty coverage", [](GalleryFilterKey &key) { key.coverage = QSet<QString>(); }, {} },
        { "tier outside every cluster", [](GalleryFilterKey &key) { key.tier = ReviewTier::later; }, {} },
        { "query on the folder", [](GalleryFilterKey &key) { key.query = QStringLiteral("look2/p1"); },
            pids({ 10, 11 }) },
        { "couple in portrait",
            [](GalleryFilterKey &key) {
                key.topic = Topic::couple;
                key.direction = FrameDirection::portrait;
            },
            pids({ 2 }) },
    };
    QList<QString> asked = allIDs();
    // An id without a photo, placed between photos 3 and 4, has to drop out without disturbing the
    // order of the rest.
    asked.insert(3, QStringLiteral("missing.JPG"));
    for (const Case &item : cases) {
        // The status is set to all so that it filters nothing and the case's own fields decide
        // alone.
        GalleryFilterKey key { .status = GalleryStatus::all };
        item.set(key);
        EXPECT_EQ(desk.galleryResults(key, asked, true).matches, item.matches) << item.name;
        const FacetCounts plain = desk.galleryResults(key, asked, false);
        EXPECT_EQ(plain.matches, item.matches) << item.name;
        // The right side is built from the two match fields alone, so equality shows that the rest
        // kept their default values.
        EXPECT_EQ(plain, (FacetCounts { .matches = plain.matches, .readableMatches = plain.readableMatches }))
            << item.name << ": without facet counting only the matches are filled";
    }
}

TEST_F(DeskTest, FacetCountsLeaveOutOnlyTheFacetsOwnFilter)
{
    Desk desk(probe.services());
    desk.load(facetJob(), true);
    // Thirteen ids are asked for, but the unknown one must not raise a count: the totals below are
    // out of 12.
    const QList<QString> ids = allIDs() + QList<QString> { QStringLiteral("missing.JPG") };

    const FacetCounts all = desk.galleryResults(GalleryFilterKey { .status = GalleryStatus::all }, ids, true);
    EXPECT_EQ(all.matches.size(), 12);
    EXPECT_EQ(all.readableMatches, 11);
    EXPECT_EQ(all.allTopics, 12);
    // Solo is 1, 5, 6, 7, 9, 10, 11 and 12; couple is 2 and 8; untagged is 3 and the unreadable 4.
    EXPECT_EQ(all.topics,
        (std::map<Topic, int> { { Topic::solo, 8 }, { Topic::couple, 2 }, { Topic::untagged, 2 } }));
    // This total counts photos, not map entries: photo 5 adds one here but two to the map below,
    // whose values add up to 12 over 11 readable photos.
    EXPECT_EQ(all.allFormats, 11);
    EXPECT_EQ(all.formats, (std::map<QString, int> { { "JPG", 11 }, { "CR3", 1 } }));
    EXPECT_EQ(all.issues,
        (std::map<TechnicalIssue, int> { { TechnicalIssue::eyes, 1 }, { TechnicalIssue::focus, 1 } }));
    EXPECT_EQ(all.people, (std::map<QUuid, int> { { groupA, 3 }, { groupB, 2 } }));
    EXPECT_EQ(all.unassigned, 8);
    // Photo 12 is in no look folder, so these add up to 11.
    EXPECT_EQ(all.looks, (std::map<QString, int> { { "Look1", 6 }, { "Look2", 5 } }));
    // The unreadable photo counts here and in the ratios by its stored width and height: 12 less
    // the upright 2 and the square 3 leaves 10.
    EXPECT_EQ(all.directions,
        (std::map<FrameDirection, int> { { FrameDirection::landscape, 10 }, { FrameDirection::portrait, 1 },
            { FrameDirection::square, 1 } }));
    EXPECT_EQ(all.ratios,
        (std::map<FrameRatio, int> {
            { FrameRatio::threeTwo, 10 }, { FrameRatio::square, 1 }, { FrameRatio::sixteenNine, 1 } }));
    EXPECT_EQ(
        all.colors, (std::map<PhotoColor, int> { { PhotoColor::color, 10 }, { PhotoColor::monochrome, 1 } }))
        << "the unreadable photo has no image colour";

    // The topic facet still counts every tag; the others count only the untagged photos.
    const FacetCounts untagged = desk.galleryResults(
        GalleryFilterKey { .status = GalleryStatus::all, .topic = Topic::untagged }, ids, true);
    EXPECT_EQ(untagged.topics, all.topics);
    // Of the untagged photos 3 and 4 only 3 is readable, so one JPG remains.
    EXPECT_EQ(untagged.formats, (std::map<QString, int> { { "JPG", 1 } }));
    EXPECT_EQ(untagged.allFormats, 1);
    EXPECT_EQ(untagged.readableMatches, 1);

    // An unreadable photo never matches a format; the format facet still counts every readable photo.
    const FacetCounts raw = desk.galleryResults(
        GalleryFilterKey { .status = GalleryStatus::all, .format = QStringLiteral("CR3") }, ids, true);
    EXPECT_EQ(raw.formats, all.formats);
    EXPECT_EQ(raw.allFormats, 11);
    // Photo 5 alone passes the format filter, and it is tagged solo.
    EXPECT_EQ(raw.topics, (std::map<Topic, int> { { Topic::solo, 1 } }));

    // Photo 1 fails both filters and counts nowhere; photo 8 fails only the direction.
    const FacetCounts two = desk.galleryResults(
        GalleryFilterKey {
            .status = GalleryStatus::all, .topic = Topic::couple, .direction = FrameDirection::portrait },
        ids, true);
    EXPECT_EQ(two.matches, pids({ 2 }));
    // With its own filter left out, the direction facet sees both couple photos: 2 is upright, 8
    // is landscape.
    EXPECT_EQ(two.directions,
        (std::map<FrameDirection, int> {
            { FrameDirection::landscape, 1 }, { FrameDirection::portrait, 1 } }));
    // The topic facet drops the topic filter but keeps the direction one, which photo 2 alone
    // passes.
    EXPECT_EQ(two.allTopics, 1);
    EXPECT_EQ(two.topics, (std::map<Topic, int> { { Topic::couple, 1 } }));
    EXPECT_EQ(two.people, (std::map<QUuid, int> { { groupA, 1 } }));
    EXPECT_EQ(two.unassigned, 0);

    // Photos in a group fail "no person" but are still counted under their group.
    const FacetCounts nobody = desk.galleryResults(
        GalleryFilterKey { .status = GalleryStatus::all, .unassigned = true }, ids, true);
    EXPECT_EQ(nobody.people, all.people);
    EXPECT_EQ(nobody.unassigned, 8);
    // The topic facet does apply the no-person filter, so the four assigned photos drop out: 12 -
    // 4 = 8.
    EXPECT_EQ(nobody.allTopics, 8);
}

TEST_F(DeskTest, QueryFindsNamesAndFoldersWhateverTheirCaseOrComposition)
{
    WeddingJob job;
    job.root = QUrl::fromLocalFile(QStringLiteral("/photos/query/"));
    job.finished = true;
    job.plan = std::map<QString, Proposal>();
    // An e followed by a combining acute accent: two characters for the letter that the query
    // below writes, in upper case, as the single U+00C9.
    const QString decomposed = QStringLiteral("e\u0301");
    for (const QString &path :
        { QStringLiteral("a/DSC_0012.NEF"), QStringLiteral("x0012y/IMG_1.JPG"), QStringLiteral("b/IMG_2.JPG"),
            QStringLiteral("b/Caf") + decomposed + QStringLiteral(".JPG"), QStringLiteral("b/IMG_3.JPG") })
        job.photos.append(frame(path, 10.0 * job.photos.size()));
    // Just the stem is replaced; the extension still comes from the path, which lets the search
    // for ceremony-01.jpg below succeed.
    job.renamedStems
        = std::map<QString, QString> { { QStringLiteral("b/IMG_3.JPG"), QStringLiteral("Ceremony-01") } };
    Desk desk(probe.services());
    desk.load(job, true);
    // Results keep the order of the ids passed in, so the desk's own order decides the expected
    // lists.
    const QList<QString> ids = desk.orderedPhotoIDs;

    const auto find = [&desk, &ids](const QString &query) {
        return desk
            .galleryResults(GalleryFilterKey { .status = GalleryStatus::all, .query = query }, ids, false)
            .matches;
    };
    // One hit is on the file name and the other on the folder, so the whole path is searched.
    EXPECT_EQ(find(QStringLiteral("0012")), (QList<QString> { "a/DSC_0012.NEF", "x0012y/IMG_1.JPG" }));
    EXPECT_EQ(find(QStringLiteral("dsc_0012.nef")), (QList<QString> { "a/DSC_0012.NEF" }));
    // The match takes two steps: folding the case and bringing the composed and decomposed forms
    // together.
    EXPECT_EQ(find(QStringLiteral("CAF\u00C9")), (QList<QString> { job.photos[3].path }))
        << "a typed composed name finds a decomposed one";
    EXPECT_EQ(find(QStringLiteral("ceremony-01.jpg")), (QList<QString> { "b/IMG_3.JPG" }))
        << "the given name";
    EXPECT_TRUE(find(QStringLiteral("nothing")).isEmpty());
}

TEST_F(DeskTest, GalleryKeyTakesTheReviewFiltersOnlyUnderReview)
{
    Desk desk(probe.services());
    desk.load(facetJob(), true);
    // Both settings are made while the desk is not showing the review status. They are kept but
    // left out of the key, and appear in it once the status changes, without being set again.
    desk.setReviewTier(ReviewTier::important);
    desk.setHideDeferredReviews(true);
    // Whitespace at both ends, line breaks and tabs included, is cut off; the case of the text is
    // kept.
    desk.setQuery(QStringLiteral(" \n P0 \t"));
    EXPECT_EQ(desk.galleryKey().tier, std::nullopt);
    EXPECT_FALSE(desk.galleryKey().hideDeferred);
    EXPECT_EQ(desk.galleryKey().query, QStringLiteral("P0"));
    desk.setFilter(GalleryStatus::review);
    EXPECT_EQ(desk.galleryKey().tier, ReviewTier::important);
    EXPECT_TRUE(desk.galleryKey().hideDeferred);
}

TEST_F(DeskTest, FacetsComputeOncePerKeyUntilWhatTheyReadChanges)
{
    Desk desk(probe.services());
    const WeddingJob job = facetJob();
    desk.load(job, true);
    desk.setFilter(GalleryStatus::all);
    // Created after the load and the first filter change, so their signals are not in the counts
    // below.
    QSignalSpy changed(&desk, &Desk::galleryChanged);

    EXPECT_EQ(desk.facets().matches.size(), 12);
    desk.facets();
    EXPECT_EQ(desk.galleryQueries, 1);
    desk.setQuery(QStringLiteral("  "));
    // The signal goes out although the resulting key is the same; it does not tell whether the
    // facets will be computed again.
    EXPECT_EQ(changed.size(), 1);
    desk.facets();
    EXPECT_EQ(desk.galleryQueries, 1) << "spaces around the query keep the key";
    desk.setMinimumRating(1);
    EXPECT_EQ(desk.facets().matches, pids({ 6, 7 }));
    EXPECT_EQ(desk.galleryQueries, 2);
    desk.load(job, false);
    // One signal each from setQuery, setMinimumRating and this load, even though the job is equal.
    EXPECT_EQ(changed.size(), 3);
    desk.facets();
    EXPECT_EQ(desk.galleryQueries, 2) << "an equal job keeps them";
    WeddingJob kept = job;
    kept.decisions[pid(1)] = ManualChoice::keep;
    desk.load(kept, false);
    desk.facets();
    EXPECT_EQ(desk.galleryQueries, 2) << "a decision changes no photo of all";
    (*kept.ratings)[pid(1)] = 2;
    desk.load(kept, false);
    // The minimum-rating filter reads ratings: photo 1 now has 2 against a minimum of 1, so it
    // joins 6 and 7 and costs a third computation.
    EXPECT_EQ(desk.facets().matches, pids({ 1, 6, 7 }));
    EXPECT_EQ(desk.galleryQueries, 3);
}

} // namespace
