/*
 * Classifies a size by its long side over its short side, so 3000 x 4500 and 4500 x 3000 both give
 * 1.5. Square is tested first, then a table of targets, and what matches none is `other`.
 */
#include "model/FrameRatio.h"

#include <algorithm>
#include <cmath>
#include <utility>

std::optional<FrameRatio> frameRatio(int width, int height)
{
    if (width < 1 || height < 1)
        return std::nullopt;
    const double ratio = double(std::max(width, height)) / double(std::min(width, height));
    constexpr double tolerance = 0.012;
    if (std::abs(ratio - 1.0) < tolerance)
        return FrameRatio::square;
    // The windows don't overlap, so the order only fixes the definition.
    static constexpr std::pair<double, FrameRatio> targets[] = {
        { 1.5, FrameRatio::threeTwo },
        { 4.0 / 3.0, FrameRatio::fourThree },
        { 1.25, FrameRatio::fiveFour },
        { 16.0 / 9.0, FrameRatio::sixteenNine },
        { 2.0, FrameRatio::twoOne },
    };
    for (const auto &[target, ratioClass] : targets) {
        // The distance is relative to the target: 1920 x 1088 gives about 1.765, some 0.7 % below
        // 16:9, and still matches.
        if (std::abs(ratio - target) / target < tolerance)
            return ratioClass;
    }
    return FrameRatio::other;
}
