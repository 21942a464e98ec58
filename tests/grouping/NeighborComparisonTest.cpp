/*
 * Checks three steps that find related photos: links between close followers in gallery order,
 * repeated views of one scene taken later, and the joining of overlapping lists into clusters. The
 * helpers split a photo list into an ordered list of ids and a lookup by id, as the code under
 * test takes them, so the order of the list is part of the input. Links look forward from a photo
 * within short limits of time and count, whereas repeated views are found through shared
 * fingerprint bands. Most tests start from two matching frames and change one property.
 */
#include "grouping/NeighborComparison.h"

#include "SimilarityFixtures.h"

#include <gtest/gtest.h>

#include <functional>

namespace NeighborComparison {
// The paths are converted because a standard stream has no operator for QString.
inline void PrintTo(const Pair &pair, std::ostream *out)
{
    *out << "(" << pair.first.toStdString() << ", " << pair.second.toStdString() << ")";
}
} // namespace NeighborComparison

namespace {

using namespace Fixtures;
using NeighborComparison::Pair;

QList<QString> idsOf(const QList<Photo> &photos)
{
    QList<QString> ids;
    for (const Photo &photo : photos)
        ids.append(photo.path);
    return ids;
}

// Links over the photos in their order, every photo in one scene unless `scene` says otherwise.
QList<Pair> linksOf(const QList<Photo> &photos, const QHash<QString, QUuid> &grouped = {},
    const QHash<QString, int> &angles = {}, std::optional<QHash<QString, QString>> scene = {})
{
    // Only an absent map is filled in. A map that was passed stays as it is, even with a photo
    // missing, so a test can leave a photo without a scene.
    if (!scene) {
        scene.emplace();
        for (const Photo &photo : photos)
            scene->insert(photo.path, "s1");
    }
    return NeighborComparison::links(idsOf(photos), byID(photos), grouped, angles, *scene);
}

QList<Pair> repeatsOf(const QList<Photo> &photos)
{
    return NeighborComparison::repeatedViews(idsOf(photos), byID(photos));
}

TEST(NeighborLinks, FollowersWithinTwoSeconds)
{
    EXPECT_EQ(linksOf({ shot("a/1.jpg", 100), shot("a/2.jpg", 102.0) }),
        (QList<Pair> { { "a/1.jpg", "a/2.jpg" } }));
    EXPECT_TRUE(linksOf({ shot("a/1.jpg", 100), shot("a/2.jpg", 102.1) }).isEmpty());
    // One photo pairs with several followers; an undated follower ends the walk.
    const QList<Pair> expected { { "a/1.jpg", "a/2.jpg" }, { "a/1.jpg", "a/3.jpg" },
        { "a/2.jpg", "a/3.jpg" } };
    // The last photo is within 2 seconds of the first three and would link to them, but the
    // undated one before it stops the walk.
    EXPECT_EQ(linksOf({ shot("a/1.jpg", 100), shot("a/2.jpg", 101), shot("a/3.jpg", 102), shot("a/4.jpg", {}),
                  shot("a/5.jpg", 102) }),
        expected);
}

TEST(NeighborLinks, AtMostTwelveFollowersAreCompared)
{
    // With 11 photos between, the last is the 12th follower and is still compared; with 12 it is
    // the 13th. The ones between come from another camera, so they never link to the first but
    // still use up its limit.
    for (const int between : { 11, 12 }) {
        QList<Photo> photos { shot("a/first.jpg", 100) };
        for (int i = 0; i < between; ++i)
            photos.append(shot(QStringLiteral("a/other%1.jpg").arg(i), 100, "R5 77"));
        photos.append(shot("a/last.jpg", 101));
        const QList<Pair> links = linksOf(photos);
        EXPECT_EQ(links.contains(Pair { "a/first.jpg", "a/last.jpg" }), between == 11) << between;
    }
}

TEST(NeighborLinks, ProminentFacesExcludeAFrame)
{
    struct Case {
        const char *what;
        Face face;
        bool linked;
    };
    // The height limit depends on where the centre of the face lies. A height of 0.05 excludes the
    // frame in the middle but not with its centre at 0.925 + 0.025 = 0.95, while 0.07 excludes it
    // even in a corner.
    const Case cases[] = {
        { "0.05 high, centred", face(0.475, 0.475, 0.05, 0.05), false },
        { "0.05 high, centred at x = 0.95", face(0.925, 0.475, 0.05, 0.05), true },
        { "0.044 high, centred", face(0.475, 0.475, 0.05, 0.044), true },
        { "0.07 high, in a corner", face(0.0, 0.0, 0.05, 0.07), false },
    };
    for (const Case &c : cases) {
        Photo b = shot("a/2.jpg", 101);
        b.faces = { c.face };
        EXPECT_EQ(linksOf({ shot("a/1.jpg", 100), b }).size(), c.linked ? 1 : 0) << c.what;
    }
}

TEST(NeighborLinks, ExposureShiftUpToFifteenLevelsIsAbsorbed)
{
    // Up to 15 levels of a uniform shift are taken out before comparing, in either direction, so a
    // shift of 20 leaves 5 levels in each value.
    for (const auto &[delta, linked] : { std::pair { 10, true }, { -15, true }, { 20, false } }) {
        Photo b = shot("a/2.jpg", 101);
        b.blocks = shifted(b.blocks, delta);
        EXPECT_EQ(linksOf({ shot("a/1.jpg", 100), b }).size(), linked ? 1 : 0) << delta;
    }
    Photo b = shot("a/2.jpg", 101);
    for (const int cell : { 19, 20, 27, 28, 35 }) // five of the eight centre cells changed
        b.blocks[3 * cell] += 60;
    EXPECT_TRUE(linksOf({ shot("a/1.jpg", 100), b }).isEmpty());
}

TEST(NeighborLinks, PairsOnlyWhatNothingPutTogetherYet)
{
    const QUuid group = QUuid::createUuid();
    struct Case {
        const char *what;
        std::function<void(Photo &)> change;
        QHash<QString, QUuid> grouped;
        QHash<QString, int> angles;
        bool linked;
    };
    // The first row is the matching pair that the others vary. Sharing a group or a same-angle
    // group blocks a link, since the photos are already together, but two different groups or a
    // single grouped photo do not. The fingerprint masks have 23 and 22 bits set, which puts the
    // limit at 22 differing bits.
    const Case cases[] = {
        { "alike", [](Photo &) {}, {}, {}, true },
        { "one group", [](Photo &) {}, { { "a/1.jpg", group }, { "a/2.jpg", group } }, {}, false },
        { "two groups", [](Photo &) {}, { { "a/1.jpg", group }, { "a/2.jpg", QUuid::createUuid() } }, {},
            true },
        { "first grouped only", [](Photo &) {}, { { "a/1.jpg", group } }, {}, true },
        { "one same-angle group", [](Photo &) {}, {}, { { "a/1.jpg", 3 }, { "a/2.jpg", 3 } }, false },
        { "two same-angle groups", [](Photo &) {}, {}, { { "a/1.jpg", 3 }, { "a/2.jpg", 4 } }, true },
        { "other camera", [](Photo &b) { b.camera = "R5 77"; }, {}, {}, false },
        { "other size", [](Photo &b) { b.width = 5999; }, {}, {}, false },
        { "other folder", [](Photo &b) { b.path = "b/2.jpg"; }, {}, {}, false },
        { "monochrome", [](Photo &b) { b.monochrome = true; }, {}, {}, false },
        { "fingerprint 23 bits off", [](Photo &b) { b.fingerprint ^= 0x7F'FFFFULL; }, {}, {}, false },
        { "fingerprint 22 bits off", [](Photo &b) { b.fingerprint ^= 0x3F'FFFFULL; }, {}, {}, true },
        { "unreadable", [](Photo &b) { b.error = "无法读取"; }, {}, {}, false },
        { "soft", [](Photo &b) { b.sharpness = 1.1; }, {}, {}, false },
        { "clipped", [](Photo &b) { b.clipped = 0.75; }, {}, {}, false },
        { "191 blocks", [](Photo &b) { b.blocks.removeLast(); }, {}, {}, false },
    };
    for (const Case &c : cases) {
        Photo b = shot("a/2.jpg", 101);
        c.change(b);
        EXPECT_EQ(linksOf({ shot("a/1.jpg", 100), b }, c.grouped, c.angles).size(), c.linked ? 1 : 0)
            << c.what;
    }
    const QList<Photo> both { shot("a/1.jpg", 100), shot("a/2.jpg", 101) };
    EXPECT_TRUE(linksOf(both, {}, {}, QHash<QString, QString> { { "a/1.jpg", "s1" }, { "a/2.jpg", "s2" } })
                    .isEmpty());
    // A photo without a scene links to nothing, even if the other one has a scene.
    EXPECT_TRUE(linksOf(both, {}, {}, QHash<QString, QString> { { "a/2.jpg", "s1" } }).isEmpty());
    // Two empty camera texts are equal but don't prove one camera, so they must not link.
    EXPECT_TRUE(linksOf({ shot("a/1.jpg", 100, ""), shot("a/2.jpg", 101, "") }).isEmpty())
        << "no camera text";
    // Ids without a photo are dropped before the walk.
    EXPECT_EQ(NeighborComparison::links({ "a/1.jpg", "a/gone.jpg", "a/2.jpg" }, byID(both), {}, {},
                  { { "a/1.jpg", "s1" }, { "a/2.jpg", "s1" } })
                  .size(),
        1);
}

TEST(NeighborLinks, ExtremeBlockValuesDoNotOverflow)
{
    Photo a = shot("a/1.jpg", 100);
    a.blocks = extremeBlocks(true);
    Photo b = shot("a/2.jpg", 101);
    b.blocks = extremeBlocks(false);
    // A wrapped sum could make opposite extremes look close. The equal pair below shows that
    // extreme values alone are no reason to reject.
    EXPECT_TRUE(linksOf({ a, b }).isEmpty());
    b.blocks = a.blocks;
    EXPECT_EQ(linksOf({ a, b }).size(), 1);
}

TEST(RepeatedViews, SameViewShotAgainWithinThreeMinutes)
{
    struct Case {
        const char *what;
        QString later;
        double seconds;
        QString camera;
        bool paired;
    };
    // Within one folder and camera a repeat needs a pause: 30 seconds is still the same burst, 60
    // is a return to the view. Another folder or camera already shows a separate take, so no pause
    // is needed, but the upper limit of three minutes holds there too.
    const Case cases[] = {
        { "same folder, 30 s", "a/2.jpg", 30, "Z9 3001", false },
        { "same folder, 60 s", "a/2.jpg", 60, "Z9 3001", true },
        { "same folder, 200 s", "a/2.jpg", 200, "Z9 3001", false },
        { "two folders, 30 s", "b/2.jpg", 30, "Z9 3001", true },
        { "another camera, 30 s", "a/2.jpg", 30, "R5 77", true },
        { "another camera, 181 s", "a/2.jpg", 181, "R5 77", false },
    };
    for (const Case &c : cases) {
        const QList<Pair> pairs
            = repeatsOf({ shot("a/1.jpg", 100), shot(c.later, 100 + c.seconds, c.camera) });
        const QList<Pair> expected = c.paired ? QList<Pair> { { "a/1.jpg", c.later } } : QList<Pair> {};
        EXPECT_EQ(pairs, expected) << c.what;
    }
}

TEST(RepeatedViews, UndatedFramesPairOnlyWithEqualFingerprints)
{
    Photo b = shot("a/2.jpg", {});
    EXPECT_EQ(repeatsOf({ shot("a/1.jpg", {}), b }).size(), 1);
    // Without times there is no gap to support the match, so a single differing bit is enough to
    // reject it.
    b.fingerprint ^= 1;
    EXPECT_TRUE(repeatsOf({ shot("a/1.jpg", {}), b }).isEmpty());
    b = shot("a/2.jpg", 160);
    b.fingerprint ^= 0x111; // 3 bits
    EXPECT_EQ(repeatsOf({ shot("a/1.jpg", 100), b }).size(), 1);
    // This adds to the three bits flipped above, so four differ in total. Dated frames tolerate
    // three.
    b.fingerprint ^= 0x1000; // 4 bits
    EXPECT_TRUE(repeatsOf({ shot("a/1.jpg", 100), b }).isEmpty());
    // A path the job lists twice is one photo, never a repeated view of itself.
    const QList<Photo> once { shot("a/1.jpg", {}) };
    EXPECT_TRUE(NeighborComparison::repeatedViews({ "a/1.jpg", "a/1.jpg" }, byID(once)).isEmpty());
}

TEST(RepeatedViews, FlatFramesAndMovedSubjectsNeverPair)
{
    Photo flat = shot("a/1.jpg", 100);
    flat.blocks = QList<int>(192, 100);
    flat.blocks[5] = 140; // a span of 40 levels
    // The twin is an exact copy, 60 seconds later, so flatness is the only thing left to reject
    // it.
    Photo twin = flat;
    twin.path = "a/2.jpg";
    twin.captured = 160;
    EXPECT_TRUE(repeatsOf({ flat, twin }).isEmpty());

    Photo a = shot("a/1.jpg", 100);
    a.faces = { face(0.4, 0.4, 0.1, 0.2) };
    Photo b = shot("a/2.jpg", 160);
    b.faces = { face(0.46, 0.4, 0.1, 0.2) }; // moved 0.06
    EXPECT_TRUE(repeatsOf({ a, b }).isEmpty());
    b.faces = { face(0.45, 0.4, 0.1, 0.2) };
    EXPECT_EQ(repeatsOf({ a, b }).size(), 1);
    b.faces.append(face(0.1, 0.4, 0.1, 0.2));
    EXPECT_TRUE(repeatsOf({ a, b }).isEmpty()) << "another number of subjects";
}

TEST(RepeatedViews, FirstCandidateByIdWinsAndBandsForgetTheOldest)
{
    // Both earlier frames match the later one. The smaller id wins although the other is older and
    // comes first in the list, and the two don't pair with each other because they are 10 seconds
    // apart in one folder.
    const QList<Pair> pairs = repeatsOf({ shot("a/b.jpg", 0), shot("a/a.jpg", 10), shot("c/p.jpg", 100) });
    EXPECT_EQ(pairs, (QList<Pair> { { "a/a.jpg", "c/p.jpg" } }));

    // A band holds 32 photos. The first one and 31 fillers just fit, so it is still found; one
    // more filler pushes it out before the last photo searches.
    for (const int fillers : { 31, 32 }) {
        QList<Photo> photos { shot("a/0.jpg", 0) };
        for (int i = 0; i < fillers; ++i) {
            photos.append(shot(QStringLiteral("z/%1.jpg").arg(i), 1 + i));
            photos.last().width = 4000; // square: sharing the bands, matching nothing here
        }
        photos.append(shot("b/p.jpg", 100));
        EXPECT_EQ(repeatsOf(photos).contains(Pair { "a/0.jpg", "b/p.jpg" }), fillers == 31) << fillers;
    }
}

TEST(NeighborClusters, OverlappingListsJoinInGalleryOrder)
{
    using Lists = QList<QList<QString>>;
    // The shared b joins both lists, and the members follow the gallery, not the lists.
    EXPECT_EQ(NeighborComparison::clusters({ { "a", "b" }, { "b", "c" } }, { "c", "b", "a" }),
        (Lists { { "c", "b", "a" } }));
    EXPECT_TRUE(NeighborComparison::clusters({ { "a" } }, { "a" }).isEmpty());
    // An id the gallery lacks is dropped after the list was accepted, so a cluster can end up with
    // one member, while the list of one above makes no cluster at all.
    EXPECT_EQ(NeighborComparison::clusters({ { "a", "x" } }, { "a" }), (Lists { { "a" } }));
    // Clusters are ordered by their earliest member in the gallery: a comes before e, though the
    // list with e was given first. The id z is in no list and is left out.
    EXPECT_EQ(
        NeighborComparison::clusters({ { "d", "e" }, { "a", "b", "c" } }, { "a", "e", "z", "b", "d", "c" }),
        (Lists { { "a", "b", "c" }, { "e", "d" } }));
    EXPECT_TRUE(NeighborComparison::clusters({}, { "a" }).isEmpty());
}

} // namespace
