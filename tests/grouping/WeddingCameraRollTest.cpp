/*
 * Checks how photos are split into rolls and how those rolls and their photos are sorted. Records
 * from frame() go through the grouping, and paths() reduces the result to nested lists of paths,
 * so a failed comparison prints something readable.
 */
#include "GroupingFixtures.h"

#include "grouping/WeddingCameraRoll.h"

#include <gtest/gtest.h>

namespace {

using WeddingCameraRoll::chronological;
using WeddingCameraRoll::ordered;

QList<QList<QString>> paths(const QList<QList<Photo>> &rolls)
{
    QList<QList<QString>> result;
    for (const QList<Photo> &roll : rolls) {
        result.emplaceBack();
        for (const Photo &photo : roll)
            result.back().append(photo.path);
    }
    return result;
}

TEST(WeddingCameraRoll, OneRollPerBodyAndFolderInCaptureOrder)
{
    // Body 5012345 shot in A and in B, which makes two rolls. The rolls follow their earliest
    // times, 5, 10 and 20, and the undated A/5.jpg is in none of them.
    const QList<Photo> photos { frame("A/3.jpg", 30, "ILCE-7M4 5012345"),
        frame("A/1.jpg", 10, "ILCE-7M4 5019876"), frame("A/2.jpg", 20, "ILCE-7M4 5012345"),
        frame("B/4.jpg", 5, "ILCE-7M4 5012345"), frame("A/5.jpg", std::nullopt, "ILCE-7M4 5012345"),
        frame("A/6.jpg", 15, "ILCE-7M4 5019876") };
    EXPECT_EQ(paths(ordered(photos)),
        (QList<QList<QString>> { { "B/4.jpg" }, { "A/1.jpg", "A/6.jpg" }, { "A/2.jpg", "A/3.jpg" } }));

    EXPECT_TRUE(ordered({ frame("A/1.jpg", std::nullopt), frame("A/2.jpg", std::nullopt) }).isEmpty());
    EXPECT_TRUE(ordered({}).isEmpty());
}

TEST(WeddingCameraRoll, EqualTimesGoByPlainTextOrderOfThePath)
{
    // Plain text order compares '1' with '9', so IMG_10 comes before IMG_9; a numeric order would
    // give the reverse.
    Photo second = frame("A/IMG_9.JPG", 100);
    Photo first = frame("A/IMG_10.JPG", 100);
    EXPECT_EQ(
        paths(ordered({ second, first })), (QList<QList<QString>> { { "A/IMG_10.JPG", "A/IMG_9.JPG" } }));

    // A stable sort: records of one path at one time keep their order.
    Photo twin = first;
    twin.size = 7;
    const QList<QList<Photo>> rolls = ordered({ twin, second, first });
    ASSERT_EQ(rolls.size(), 1);
    EXPECT_EQ(rolls[0][0].size, 7);
    EXPECT_EQ(rolls[0][1], first);
}

TEST(WeddingCameraRoll, ChronologicalPutsUndatedPhotosLast)
{
    const Photo early = frame("b.jpg", 10);
    const Photo late = frame("a.jpg", 20);
    const Photo undatedA = frame("a.jpg", std::nullopt);
    const Photo undatedB = frame("b.jpg", std::nullopt);
    EXPECT_TRUE(chronological(early, late));
    EXPECT_FALSE(chronological(late, early));
    EXPECT_TRUE(chronological(late, undatedA));
    EXPECT_FALSE(chronological(undatedA, late));
    // Without times the path decides. A photo is never before itself, as a sort's comparison
    // function requires.
    EXPECT_TRUE(chronological(undatedA, undatedB));
    EXPECT_FALSE(chronological(undatedA, undatedA));
}

} // namespace
