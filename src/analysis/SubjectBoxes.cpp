/*
 * Tests boxes against the frame's edges and against each other after putting their corners in
 * order, so that a box with a negative extent still covers the right span; the plain area instead
 * counts such an extent as 0.
 */
#include "analysis/SubjectBoxes.h"

#include <algorithm>

namespace SubjectBoxes {

namespace {

constexpr double edgeMargin = 0.012;
constexpr double clippedAreaLimit = 0.55;
constexpr double overlapShare = 0.45;

struct Span {
    double minX, minY, maxX, maxY;
};

Span spanOf(const VisionBox &b)
{
    return { std::min(b.x, b.x + b.w), std::min(b.y, b.y + b.h), std::max(b.x, b.x + b.w),
        std::max(b.y, b.y + b.h) };
}

} // namespace

double area(const VisionBox &box)
{
    return std::max(box.w, 0.0) * std::max(box.h, 0.0);
}

bool touchesEdge(const VisionBox &box)
{
    const Span s = spanOf(box);
    return s.minX < edgeMargin || s.minY < edgeMargin || s.maxX > 1 - edgeMargin || s.maxY > 1 - edgeMargin;
}

bool clippedEdge(const VisionBox &box)
{
    return area(box) < clippedAreaLimit && touchesEdge(box);
}

bool overlap(const VisionBox &a, const VisionBox &b)
{
    const Span sa = spanOf(a);
    const Span sb = spanOf(b);
    const double w = std::min(sa.maxX, sb.maxX) - std::max(sa.minX, sb.minX);
    const double h = std::min(sa.maxY, sb.maxY) - std::max(sa.minY, sb.minY);
    // Boxes that merely touch share nothing. The negated form also rejects a NaN width or height.
    if (!(w > 0 && h > 0))
        return false;
    const double smaller
        = std::min((sa.maxX - sa.minX) * (sa.maxY - sa.minY), (sb.maxX - sb.minX) * (sb.maxY - sb.minY));
    // Measuring against the smaller box makes a contained box count: 0.2 × 0.2 inside 0.6 × 0.6
    // shares 0.04, above 0.45 × 0.04 = 0.018.
    return w * h > overlapShare * smaller;
}

} // namespace SubjectBoxes
