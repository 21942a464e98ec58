/*
 * Pairs a face with its counterpart by filtering candidates on centre distance and height, then
 * ranking the survivors and refusing an ambiguous winner.
 */
#include "analysis/FaceComparisonLocation.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace FaceComparisonLocation {

std::optional<qsizetype> match(const Face &reference, const QList<Face> &candidates)
{
    const double cx = reference.x + reference.w / 2;
    const double cy = (1 - reference.y) - reference.h / 2;
    const double tolerance = reference.h >= 0.16 ? 0.16 : reference.h >= 0.06 ? reference.h : 0.06;
    std::vector<std::pair<qsizetype, double>> accepted;
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        const Face &c = candidates[i];
        const double d = std::hypot(c.x + c.w / 2 - cx, (1 - c.y) - c.h / 2 - cy);
        const double ratio = c.h / std::max(reference.h, 0.001);
        // A NaN distance fails here, so the sort below never has to order one.
        if (d <= tolerance && ratio >= 0.58 && ratio <= 1.72)
            accepted.emplace_back(i, d);
    }
    if (accepted.empty())
        return std::nullopt;
    // Stable, so equal distances keep the candidates' order.
    std::stable_sort(
        accepted.begin(), accepted.end(), [](const auto &a, const auto &b) { return a.second < b.second; });
    // Distances 0.010 and 0.030 are too close to call; a best of 0.0005 wins whatever follows it.
    if (accepted.size() > 1 && accepted[0].second > 0.001 && accepted[1].second - accepted[0].second < 0.025)
        return std::nullopt;
    return accepted[0].first;
}

} // namespace FaceComparisonLocation
