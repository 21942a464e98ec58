/*
 * Checks how a job's explicit swaps, each naming a chosen photo and the one it replaced, turn into
 * three weights. Each photo is reduced to three features (detail, tallest face, black and white),
 * and the weights are the mean of chosen minus other over the swaps. The tests cover that mean,
 * the cases where no weights come back, and the features alone.
 */
#include "SelectionFixtures.h"

#include "selection/PreferenceWeights.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using Weights = std::array<double, 3>;

Photo plain(const QString &path, double sharpness)
{
    Photo photo = photoWith({}, path);
    photo.sharpness = sharpness;
    return photo;
}

// The example pair: a colour frame with one face of detail 60 chosen over a black-and-white faceless frame
// of sharpness 20.
WeddingJob swapJob()
{
    WeddingJob job;
    Face face = faceAt(0.4, 0.4, 0.2, 0.3);
    face.detail = 60;
    job.photos
        = { photoWith({ face }, QStringLiteral("chosen.jpg")), plain(QStringLiteral("other.jpg"), 20) };
    job.photos[1].monochrome = true;
    job.rules.useExplicitSwaps = true;
    job.explicitSwaps = QList { ExplicitSwap { QStringLiteral("chosen.jpg"), QStringLiteral("other.jpg") } };
    return job;
}

TEST(PreferenceWeights, MeanFeatureDifferenceOfTheSwaps)
{
    WeddingJob job = swapJob();
    // Detail 60 is capped at 1 and sharpness 20 gives 20 / 40, so 1 - 0.5 = 0.5; face height gives
    // 0.3 - 0, and black and white 0 - 1.
    EXPECT_EQ(preferenceWeights(job), (Weights { 0.5, 0.3, -1.0 }));

    // A repeated swap counts twice; a swap of a photo with itself adds nothing but still counts.
    job.explicitSwaps->append(job.explicitSwaps->first());
    job.explicitSwaps->append(ExplicitSwap { QStringLiteral("other.jpg"), QStringLiteral("other.jpg") });
    // A swap naming a photo the job lacks is left out of the divisor too: (0.5 + 0.5 + 0) / 3 =
    // 1/3, where counting it would give 0.25.
    job.explicitSwaps->append(ExplicitSwap { QStringLiteral("gone.jpg"), QStringLiteral("other.jpg") });
    const auto weights = preferenceWeights(job);
    ASSERT_TRUE(weights);
    EXPECT_DOUBLE_EQ((*weights)[0], 1.0 / 3);
    EXPECT_DOUBLE_EQ((*weights)[1], 0.2);
    EXPECT_DOUBLE_EQ((*weights)[2], -2.0 / 3);
}

TEST(PreferenceWeights, AbsentUnlessTheStoredRulesUseSwapsThatNamePhotosOfTheJob)
{
    WeddingJob job = swapJob();
    for (std::optional<bool> use : { std::optional<bool> {}, std::optional(false) }) {
        job.rules.useExplicitSwaps = use;
        EXPECT_FALSE(preferenceWeights(job));
    }
    job.rules.useExplicitSwaps = true;
    job.explicitSwaps = QList<ExplicitSwap> {};
    EXPECT_FALSE(preferenceWeights(job));
    job.explicitSwaps.reset();
    EXPECT_FALSE(preferenceWeights(job));
    // Each swap has one end in the job and one outside it, so a single known photo isn't enough.
    job.explicitSwaps = QList { ExplicitSwap { QStringLiteral("gone.jpg"), QStringLiteral("other.jpg") },
        ExplicitSwap { QStringLiteral("chosen.jpg"), QStringLiteral("lost.jpg") } };
    EXPECT_FALSE(preferenceWeights(job));
}

TEST(PreferenceFeatures, DetailOverFortyWithinRangeTallestFaceAndBlackAndWhite)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double sharpness;
        double detail;
    } details[] = { { 8, 0.2 }, { 45, 1.0 }, { -3, 0 }, { nan, 0 } };
    for (const auto &c : details)
        EXPECT_EQ(preferenceFeatures(plain(QStringLiteral("a.jpg"), c.sharpness))[0], c.detail)
            << c.sharpness;

    // The tallest face stands in the middle, so taking the first or the last would miss 0.7.
    Photo faces
        = photoWith({ faceAt(0.1, 0.1, 0.1, 0.2), faceAt(0.3, 0.1, 0.1, 0.7), faceAt(0.6, 0.1, 0.1, 0.4) });
    faces.monochrome = true;
    EXPECT_EQ(preferenceFeatures(faces), (Weights { 0.25, 0.7, 1.0 }));
    EXPECT_EQ(preferenceFeatures(photoWith())[1], 0);
}

} // namespace
