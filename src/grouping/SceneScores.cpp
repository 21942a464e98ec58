/*
 * Both overloads check the job's rule first and then hand a shared routine a callable that yields
 * the scenes, so the arithmetic is the same whichever classification is used. That routine handles
 * each scene on its own: it collects usable photos, takes the median and spread of their
 * sharpness, and turns each photo's distance from the median into an adjustment.
 */
#include "grouping/SceneScores.h"

#include "grouping/CaptureScenes.h"
#include "model/WeddingJob.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// The middle value, or the mean of the two middle values; `values` holds at least one.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return (values[(n - 1) / 2] + values[n / 2]) / 2.0;
}

// Scale from the median absolute deviation to a standard deviation for normally spread values.
constexpr double madScale = 1.4826;

// The slope meets both caps, 8 - 6 = 2 and 8 + 6 = 14, so the target doesn't jump at 3 units.
double target(double z)
{
    if (z < -3.0)
        return 2.0;
    if (z >= 3.0)
        return 14.0;
    return 8.0 + 2.0 * z;
}

QHash<QString, double> adjustmentsIn(
    const std::function<QList<CaptureScene>()> &classify, const QHash<QString, Photo> &photos)
{
    QHash<QString, double> result;
    for (const CaptureScene &scene : classify()) {
        std::vector<QHash<QString, Photo>::const_iterator> kept;
        for (const QString &id : scene.photoIDs) {
            const auto found = photos.constFind(id);
            // A NaN would break the strict ordering that the sort in `median` relies on.
            if (found != photos.constEnd() && !found->error && std::isfinite(found->sharpness))
                kept.push_back(found);
        }
        if (kept.size() < 3)
            continue;
        std::vector<double> values;
        values.reserve(kept.size());
        for (const auto &photo : kept)
            values.push_back(photo->sharpness);
        const double middle = median(values);
        for (double &value : values)
            value = std::abs(value - middle);
        // `values` now holds distances from the median, so this second median is the absolute
        // deviation. Sharpness 4, 6 and 11 gives median 6, distances 2, 0 and 5, and a spread of
        // 1.4826 * 2 = 2.965.
        const double spread = madScale * median(values);
        // This also keeps the division below from dividing by zero. One outlier doesn't help: 5,
        // 5, 5, 9 has a median distance of 0.
        if (spread <= 0.0001)
            continue; // too uniform to rank
        for (const auto &photo : kept) {
            const double x = photo->sharpness;
            // With that spread of 2.965, sharpness 11 has z = 1.686 and target 11.37, so its entry
            // is 11.37 - 11 = 0.37.
            result.insert(photo.key(), target((x - middle) / spread) - std::min(x, 12.0));
        }
    }
    return result;
}

} // namespace

namespace SceneScores {

QHash<QString, double> adjustments(const WeddingJob &job, const QHash<QString, Photo> &photos)
{
    if (job.rules.normalizeSceneScores != true)
        return {};
    return adjustmentsIn([&] { return CaptureScenes::classify(job); }, photos);
}

QHash<QString, double> adjustments(const WeddingJob &job, const QHash<QString, Photo> &photos,
    const QHash<QString, QList<Topic>> &tagsByID, const QHash<QString, PathTopics> &pathTopicsByID)
{
    if (job.rules.normalizeSceneScores != true)
        return {};
    return adjustmentsIn([&] { return CaptureScenes::classify(job, tagsByID, pathTopicsByID); }, photos);
}

} // namespace SceneScores
