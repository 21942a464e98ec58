/*
 * Learns from stored swaps by turning both photos of each into the same three features and
 * averaging the differences, so a positive weight means the chosen photos had more of that
 * feature.
 */
#include "selection/PreferenceWeights.h"

#include "grouping/PhotoLookup.h"
#include "model/WeddingJob.h"
#include "selection/SceneSelectionChecks.h"

#include <algorithm>
#include <cmath>

std::array<double, 3> preferenceFeatures(const Photo &photo)
{
    const double detail = SceneSelection::subjectDetail(photo).value_or(photo.sharpness) / 40;
    double tallest = 0;
    for (const Face &face : photo.faces)
        tallest = std::max(tallest, face.h);
    // The NaN test has to come before the clamp, which would pass NaN through and spoil the whole
    // mean. A sharpness of 30 without a subject detail gives 30 / 40 = 0.75.
    return { std::isnan(detail) ? 0 : std::clamp(detail, 0.0, 1.0), std::min(tallest, 1.0),
        photo.monochrome ? 1.0 : 0.0 };
}

std::optional<std::array<double, 3>> preferenceWeights(const WeddingJob &job)
{
    // Read from the rules as the photographer stored them.
    if (job.rules.useExplicitSwaps != true || !job.explicitSwaps || job.explicitSwaps->isEmpty())
        return std::nullopt;
    const QHash<QString, const Photo *> byID = photoLookup(job.photos);
    std::array<double, 3> sum {};
    int used = 0;
    for (const ExplicitSwap &swap : *job.explicitSwaps) {
        const Photo *chosen = byID.value(swap.chosen);
        const Photo *other = byID.value(swap.other);
        if (!chosen || !other)
            continue;
        const std::array<double, 3> gained = preferenceFeatures(*chosen);
        const std::array<double, 3> given = preferenceFeatures(*other);
        for (std::size_t i = 0; i < sum.size(); ++i)
            sum[i] += gained[i] - given[i];
        // Only swaps with both photos found are counted, so missing photos don't dilute the mean,
        // and a count of zero returns before the division.
        ++used;
    }
    if (used == 0)
        return std::nullopt;
    for (double &value : sum)
        value /= used;
    return sum;
}
