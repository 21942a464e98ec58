/*
 * Checks when two frames count as the same picture, and how such frames from different groups are
 * mapped to one another. The first tests call the pairwise check directly, changing one property
 * of a matching pair at a time. The fixture tests then run the whole mapping over a ranked list,
 * where a key is a lower-ranked duplicate and its value is the better-ranked frame that stands for
 * it. Groups, manual choices, moments and topics can each prevent a mapping between frames that
 * look identical.
 */
#include "grouping/CrossGroupFrames.h"

#include "SimilarityFixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace Fixtures;

Photo withFace(const QString &path, double captured, Face prominent = face(0.45, 0.4, 0.1, 0.2))
{
    Photo photo = shot(path, captured);
    photo.faces = { prominent };
    return photo;
}

// A flat grey frame with one brighter cell, so that the cell sums span exactly `range`.
QList<int> flatBlocks(int range)
{
    // With 95 the first cell gets 33, 31 and 31, with 96 it gets 32 three times. The remainder
    // goes to the first channel so that the sum is exact, against 300 in the other cells.
    QList<int> values(192, 100);
    values[0] += range / 3 + range % 3;
    values[1] += range / 3;
    values[2] += range / 3;
    return values;
}

TEST(CrossGroupFramesEquivalent, TimeBoundsDependOnProminentFaces)
{
    struct Case {
        const char *what;
        Photo a, b;
        double seconds;
        bool expected;
    };
    Photo small = shot("a/1.jpg", 0);
    small.faces = { face(0.1, 0.1, 0.02, 0.03, std::nullopt) }; // 25.6 preview pixels, below 0.048
    const Case cases[] = {
        { "face, 8.0 s", withFace("a/1.jpg", 0), withFace("a/2.jpg", 8), 8.0, true },
        { "face, 8.5 s", withFace("a/1.jpg", 0), withFace("a/2.jpg", 8.5), 8.5, false },
        { "no faces, 2.0 s", shot("a/1.jpg", 0), shot("a/2.jpg", 2), 2.0, true },
        { "no faces, 2.5 s", shot("a/1.jpg", 0), shot("a/2.jpg", 2.5), 2.5, false },
        { "small faces on both, 1 s", small, small, 1.0, true },
        { "small face on one side only", small, shot("a/2.jpg", 1), 1.0, false },
    };
    // Both limits include their end: 8 seconds with a prominent face, 2 without. Faces too small
    // to be prominent still have to be matched, so one on a single side rejects the pair even at 1
    // second.
    for (const Case &c : cases)
        EXPECT_EQ(CrossGroupFrames::equivalent(c.a, c.b, c.seconds), c.expected) << c.what;
}

TEST(CrossGroupFramesEquivalent, NeedsTheSameSizeRenderingAndFaces)
{
    const Photo a = withFace("a/1.jpg", 0);
    // Resetting the copy before the next change keeps a rejection tied to a single difference.
    Photo other = a;
    other.height = 3999;
    EXPECT_FALSE(CrossGroupFrames::equivalent(a, other, 1));
    other = a;
    other.monochrome = true;
    EXPECT_FALSE(CrossGroupFrames::equivalent(a, other, 1));
    other = a;
    other.blocks.removeLast();
    EXPECT_FALSE(CrossGroupFrames::equivalent(a, other, 1));
    other = a;
    other.faces.append(face(0.1, 0.1, 0.1, 0.2, 0x1)); // a second prominent person without a partner
    EXPECT_FALSE(CrossGroupFrames::equivalent(a, other, 1));
    other = a;
    other.faces[0].yaw = 0.43;
    EXPECT_FALSE(CrossGroupFrames::equivalent(a, other, 1));
    // This changes the same copy again, so the yaw limit lies between 0.42 and 0.43 with
    // everything else equal.
    other.faces[0].yaw = 0.42;
    EXPECT_TRUE(CrossGroupFrames::equivalent(a, other, 1));
}

TEST(CrossGroupFramesEquivalent, NearlyUniformFrameIsNeverEquivalent)
{
    Photo a = shot("a/1.jpg", 0);
    a.blocks = flatBlocks(95);
    // Comparing a frame with itself rules out any difference as the cause: a span of 95 between
    // the cell sums is too flat to prove a match, and 96 is enough.
    EXPECT_FALSE(CrossGroupFrames::equivalent(a, a, 1));
    a.blocks = flatBlocks(96);
    EXPECT_TRUE(CrossGroupFrames::equivalent(a, a, 1));
}

TEST(CrossGroupFramesEquivalent, UniformBrightnessChangeUpToSixteenLevelsIsForgiven)
{
    const Photo a = shot("a/1.jpg", 0);
    Photo b = shot("a/2.jpg", 1);
    b.blocks = shifted(a.blocks, 10);
    EXPECT_TRUE(CrossGroupFrames::equivalent(a, b, 1));
    b.blocks = shifted(a.blocks, -16);
    EXPECT_TRUE(CrossGroupFrames::equivalent(a, b, 1));
    // The limit of 768 is an average of 4 levels over 192 values, and 1536 is an average of 8. The
    // same shift of 21 therefore fails without faces and passes with a face pair.
    b.blocks = shifted(a.blocks, 21); // 5 levels left per channel: 960 over all cells, above 768
    EXPECT_FALSE(CrossGroupFrames::equivalent(a, b, 1));
    EXPECT_TRUE(CrossGroupFrames::equivalent(
        withFace("a/1.jpg", 0),
        [&] {
            Photo twin = withFace("a/2.jpg", 1);
            twin.blocks = shifted(twin.blocks, 21); // a face pair allows 1536
            return twin;
        }(),
        1));
}

TEST(CrossGroupFramesEquivalent, LargeFaceWithoutAppearanceHashNeverCorresponds)
{
    // 0.0625 of 6000 pixels, at 1280 / 6000 preview scale, is exactly 80 pixels wide.
    const Face hashed = face(0.45, 0.4, 0.0625, 0.1);
    // The hash is removed from one side at a time, in both orders, because a missing value on
    // either side must block the match once the face is 80 preview pixels wide.
    Face unhashed = hashed;
    unhashed.appearance.reset();
    EXPECT_TRUE(
        CrossGroupFrames::equivalent(withFace("a/1.jpg", 0, hashed), withFace("a/2.jpg", 1, hashed), 1));
    EXPECT_FALSE(
        CrossGroupFrames::equivalent(withFace("a/1.jpg", 0, hashed), withFace("a/2.jpg", 1, unhashed), 1));
    EXPECT_FALSE(
        CrossGroupFrames::equivalent(withFace("a/1.jpg", 0, unhashed), withFace("a/2.jpg", 1, hashed), 1));
    Face narrower = unhashed;
    narrower.w = 0.062; // 79.4 pixels
    // Below 80 pixels the hash is not required, so two faces without one still correspond by their
    // other properties.
    EXPECT_TRUE(
        CrossGroupFrames::equivalent(withFace("a/1.jpg", 0, narrower), withFace("a/2.jpg", 1, narrower), 1));
}

TEST(CrossGroupFramesEquivalent, ExtremeBlockValuesDoNotOverflow)
{
    Photo high = shot("a/1.jpg", 0);
    high.blocks = extremeBlocks(true);
    Photo low = shot("a/2.jpg", 1);
    low.blocks = extremeBlocks(false);
    // Equal extremes must still match. Opposite extremes are tried in both orders because the sign
    // of the differences flips, and an overflow could wrap a huge distance into a small one.
    EXPECT_TRUE(CrossGroupFrames::equivalent(high, high, 1));
    EXPECT_FALSE(CrossGroupFrames::equivalent(high, low, 1));
    EXPECT_FALSE(CrossGroupFrames::equivalent(low, high, 1));
}

// Three identical frames with a prominent face, one camera and folder, a second apart.
struct Twins : ::testing::Test {
    QList<Photo> ranked { withFace("a/1.jpg", 100), withFace("a/2.jpg", 101), withFace("a/3.jpg", 102) };
    QHash<QString, int> groups { { "a/1.jpg", 0 }, { "a/2.jpg", 1 }, { "a/3.jpg", 2 } };
    QSet<QString> manual;
    QHash<QString, QList<WeddingMoment>> moments;
    QHash<QString, QList<Topic>> tags;

    QHash<QString, QString> alternates() const
    {
        return CrossGroupFrames::alternates(ranked, groups, manual, moments, tags);
    }
};

TEST_F(Twins, EveryLaterTwinMapsToTheFirstKeyNeverBecomesAValue)
{
    // The third frame is also a twin of the second, but the second is already a key. Both point
    // straight at the first, so following a mapping once is enough and no chains arise.
    const QHash<QString, QString> expected { { "a/2.jpg", "a/1.jpg" }, { "a/3.jpg", "a/1.jpg" } };
    EXPECT_EQ(alternates(), expected);
}

TEST_F(Twins, ManualPhotoIsNeverAKeyButCanBeAValue)
{
    // The second frame gets no entry although it matches the first. The third still maps to the
    // first, because a manual choice protects a frame from being replaced, not from standing for
    // others.
    manual = { "a/1.jpg", "a/2.jpg" };
    const QHash<QString, QString> expected { { "a/3.jpg", "a/1.jpg" } };
    EXPECT_EQ(alternates(), expected);
}

TEST_F(Twins, OnlyPhotosOfDifferentGroupsPair)
{
    ranked.removeLast();
    groups = { { "a/1.jpg", 4 }, { "a/2.jpg", 4 } };
    EXPECT_TRUE(alternates().isEmpty()) << "one group";
    groups = { { "a/1.jpg", 4 } };
    EXPECT_EQ(alternates().value("a/2.jpg"), "a/1.jpg") << "one grouped, one not";
    // The grouped photo was removed from the ranking above, so the two that remain have no group.
    // Having no group on both sides counts as the same, while a group on one side counts as
    // different.
    groups = { { "a/3.jpg", 4 } };
    EXPECT_TRUE(alternates().isEmpty()) << "neither grouped";
    groups.clear();
    EXPECT_TRUE(alternates().isEmpty());
    ranked.clear();
    EXPECT_TRUE(alternates().isEmpty());
}

TEST_F(Twins, MomentsHintsAndProtectedTopicsMustAgree)
{
    ranked.removeLast();
    tags = { { "a/1.jpg", { Topic::veil } } };
    EXPECT_TRUE(alternates().isEmpty()) << "头纱 on one side";
    // Solo appears on one side and is ignored, while veil has to agree on both.
    tags = { { "a/1.jpg", { Topic::veil, Topic::solo } }, { "a/2.jpg", { Topic::veil } } };
    EXPECT_EQ(alternates().size(), 1) << "a topic outside the protected ones";
    tags.clear();
    moments = { { "a/1.jpg", { WeddingMoment::tea } } };
    EXPECT_TRUE(alternates().isEmpty()) << "a moment on one side";
    moments.insert("a/2.jpg", { WeddingMoment::tea, WeddingMoment::vows });
    EXPECT_TRUE(alternates().isEmpty()) << "different moment lists";
    moments.insert("a/2.jpg", { WeddingMoment::tea });
    EXPECT_EQ(alternates().size(), 1);
    // The moments agree from the step above, so the hints alone decide here.
    ranked[0].momentHints = QList { WeddingMoment::rings };
    EXPECT_TRUE(alternates().isEmpty()) << "different moment hints";
    ranked[1].momentHints = QList { WeddingMoment::rings, WeddingMoment::rings };
    EXPECT_EQ(alternates().size(), 1) << "hints compare as sets";
}

TEST_F(Twins, BestRankedEquivalentWinsWhateverItsSlot)
{
    // Slots of 8 s: the photo at 206 s searches slots 24, 25, 26; its best-ranked twin lies in slot 26.
    ranked = { withFace("a/1.jpg", 209), withFace("a/2.jpg", 201), withFace("a/3.jpg", 206) };
    // The second photo is exactly 8 seconds from the first and would otherwise be mapped to it,
    // leaving no rival. As a manual photo it stays available in slot 25, the slot of the photo
    // searched for, yet the better-ranked one in slot 26 must win.
    manual = { "a/2.jpg" }; // registered without being mapped itself
    EXPECT_EQ(alternates().value("a/3.jpg"), "a/1.jpg");
}

TEST_F(Twins, SlotsAreFlooredBeforeTwoThousandOne)
{
    // Divided by 8 and floored, the times fall into slots -1, 0 and -2. The first photo is a
    // neighbour of both others, at gaps of 7.5 and 8.0 seconds.
    ranked = { withFace("a/1.jpg", -0.5), withFace("a/2.jpg", 7.0), withFace("a/3.jpg", -8.5) };
    const QHash<QString, QString> expected { { "a/2.jpg", "a/1.jpg" }, { "a/3.jpg", "a/1.jpg" } };
    EXPECT_EQ(alternates(), expected);
}

TEST_F(Twins, UnusablePhotosTakePartNeither)
{
    // Each photo lacks something different: a completed face analysis, a camera, a capture time.
    ranked[0].visionFailed = true;
    ranked[1].camera.clear();
    ranked[2].captured.reset();
    EXPECT_TRUE(alternates().isEmpty());
    ranked = { withFace("a/1.jpg", 100), withFace("a/2.jpg", 101), withFace("b/3.jpg", 101) };
    ranked[1].blocks.removeLast();
    EXPECT_TRUE(alternates().isEmpty()) << "191 block values; another folder";
    // Divided into slots, this time is far beyond a 64-bit integer, and converting such a double
    // directly is undefined in C++. Equal times must still meet in one slot.
    ranked = { withFace("a/1.jpg", 1e300), withFace("a/2.jpg", 1e300) };
    EXPECT_EQ(alternates().size(), 1) << "a time beyond any calendar";
}

} // namespace
