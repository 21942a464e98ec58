/*
 * Checks the adjustment that brings the sharpness values of different scenes onto one scale. A
 * helper builds a job with one scene, and the photos are handed over as a map by path, which
 * decides who takes part. With median m and spread s of a scene, the tests expect a target of 8 +
 * 2z, where z = (sharpness - m) / s is held between -3 and 3, and an adjustment of that target
 * minus the sharpness, itself capped at 12.
 */
#include "GroupingFixtures.h"

#include "grouping/SceneScores.h"
#include "model/WeddingJob.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// One scene: frames a second apart in one folder, with the given sharpness values, and the rule on.
WeddingJob scene(const QList<double> &sharpness)
{
    WeddingJob job;
    job.rules.normalizeSceneScores = true;
    for (qsizetype i = 0; i < sharpness.size(); ++i) {
        Photo photo = frame(QStringLiteral("a/%1.jpg").arg(i), double(i));
        photo.sharpness = sharpness[i];
        job.photos.append(photo);
    }
    return job;
}

QHash<QString, Photo> byID(const WeddingJob &job)
{
    QHash<QString, Photo> photos;
    for (const Photo &photo : job.photos)
        photos.insert(photo.path, photo);
    return photos;
}

QHash<QString, double> adjustments(const WeddingJob &job)
{
    return SceneScores::adjustments(job, byID(job));
}

TEST(SceneScores, NothingUnlessTheRuleIsOn)
{
    WeddingJob job = scene({ 2, 4, 6 });
    // The rule is optional, and unset must act like switched off.
    job.rules.normalizeSceneScores.reset();
    EXPECT_TRUE(adjustments(job).isEmpty());
    job.rules.normalizeSceneScores = false;
    EXPECT_TRUE(adjustments(job).isEmpty());
}

TEST(SceneScores, TargetFollowsTheRobustSpreadOfTheScene)
{
    // m = 4, mad = 2, s = 2.9652: z = -0.6745, 0 and 0.6745.
    const QHash<QString, double> entries = adjustments(scene({ 2, 4, 6 }));
    ASSERT_EQ(entries.size(), 3);
    // The target is 8 - 1.349 = 6.651, and taking off the sharpness of 2 leaves 4.651.
    EXPECT_NEAR(entries["a/0.jpg"], 4.651, 1e-3);
    EXPECT_EQ(entries["a/1.jpg"], 4.0);
    EXPECT_NEAR(entries["a/2.jpg"], 3.349, 1e-3);

    // m = 3, s = 1.4826: 20 lies far above (target 14, sharpness capped at 12); in the second scene 1
    // lies far below (target 2).
    EXPECT_EQ(adjustments(scene({ 1, 2, 3, 4, 20 }))["a/4.jpg"], 2.0);
    // Here m = 11 and the deviations 10, 1, 0, 1, 2 have the median 1, so z is held at -3 and 2 -
    // 1 = 1 remains.
    EXPECT_EQ(adjustments(scene({ 10, 11, 12, 13, 1 }))["a/4.jpg"], 1.0);
    // An even count takes the mean of the two middle values: m = (4 + 6) / 2 = 5, mad = (1 + 3) / 2 = 2.
    EXPECT_NEAR(adjustments(scene({ 2, 4, 6, 8 }))["a/3.jpg"], 8.0 + 2.0 * 3.0 / (1.4826 * 2.0) - 8.0, 1e-9);
}

TEST(SceneScores, ScenesWithoutThreeRankableFramesGetNothing)
{
    EXPECT_TRUE(adjustments(scene({ 2, 4 })).isEmpty());
    EXPECT_TRUE(adjustments(scene({ 4, 4, 4, 9 })).isEmpty()); // mad 0

    WeddingJob unreadable = scene({ 2, 4, 6 });
    unreadable.photos[0].error = QStringLiteral("无法读取此 JPG 文件");
    EXPECT_TRUE(adjustments(unreadable).isEmpty());

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // NaN doesn't count as a value, which leaves two frames and so no ranking.
    EXPECT_TRUE(adjustments(scene({ 2, nan, 6 })).isEmpty());
    const QHash<QString, double> withNonFinite = adjustments(scene({ 2, inf, 4, nan, 6 }));
    EXPECT_EQ(withNonFinite.keys().size(), 3);
    // Left out altogether, not entered with 0.
    EXPECT_FALSE(withNonFinite.contains("a/1.jpg"));
    EXPECT_FALSE(withNonFinite.contains("a/3.jpg"));
    EXPECT_NEAR(withNonFinite["a/0.jpg"], 4.651, 1e-3);

    // Only the photos handed in count.
    const WeddingJob job = scene({ 2, 4, 6, 8 });
    QHash<QString, Photo> photos = byID(job);
    // The job still lists four photos, but with 8 gone from the map the median is 4 again, as in
    // the scene of three.
    photos.remove("a/3.jpg");
    const QHash<QString, double> partial = SceneScores::adjustments(job, photos);
    EXPECT_EQ(partial.size(), 3);
    EXPECT_NEAR(partial["a/2.jpg"], 3.349, 1e-3);
    photos.remove("a/2.jpg");
    EXPECT_TRUE(SceneScores::adjustments(job, photos).isEmpty());
}

TEST(SceneScores, EachSceneRanksItsOwnFrames)
{
    WeddingJob job = scene({ 2, 4, 6 });
    for (int i = 0; i < 3; ++i) {
        Photo photo = frame(QStringLiteral("b/%1.jpg").arg(i), 1000.0 + i);
        photo.sharpness = 20.0 + 10.0 * i;
        job.photos.append(photo);
    }
    const QHash<QString, double> entries = adjustments(job);
    ASSERT_EQ(entries.size(), 6);
    // The scene's middle value 30 gets the target 8 and is capped at 12, so an adjustment can be
    // negative.
    EXPECT_EQ(entries["b/1.jpg"], 8.0 - 12.0);
    // Ranked together, the six frames would have the median 13 and this one would no longer get 4.
    EXPECT_NEAR(entries["a/1.jpg"], 4.0, 1e-12);
}

} // namespace
