/*
 * Turns raw per-stride score and box arrays into detections, then thins them out. The caller runs
 * decode first and hands its result to suppress, which compares boxes through
 * intersectionOverUnion. The functions share no state, and decode reads through the raw pointers
 * in each Head, so those arrays must match its columns and rows and outlive the call.
 */
#include "platform/vision/ObjectDecoding.h"

#include <algorithm>
#include <cmath>

namespace ObjectDecoding {

namespace {

// The expected value, in bins, of one side's distribution (a softmax of its values).
double expectedBins(const float *values)
{
    // Subtracting the largest value keeps every exponent at or below zero, so exp cannot overflow;
    // the common factor cancels in the division. Two equal peaks at bins 2 and 3, with the rest
    // far lower, give about 2.5.
    const float top = *std::max_element(values, values + binsPerSide);
    double total = 0;
    double weighted = 0;
    for (int bin = 0; bin < binsPerSide; ++bin) {
        const double weight = std::exp(double(values[bin] - top));
        total += weight;
        weighted += weight * bin;
    }
    return weighted / total;
}

} // namespace

std::vector<Detection> decode(const std::vector<Head> &heads, float floor)
{
    std::vector<Detection> found;
    for (const Head &head : heads) {
        for (int place = 0; place < head.columns * head.rows; ++place) {
            const float *scores = head.scores + size_t(place) * classCount;
            const float *box = head.boxes + size_t(place) * 4 * binsPerSide;
            // With 40 columns at stride 8, place 41 is column 1, row 1, so its centre is (12, 12).
            const double cx = (place % head.columns + 0.5) * head.stride;
            const double cy = (place / head.columns + 0.5) * head.stride;
            bool measured = false;
            double distances[4] = {};
            for (int c = 0; c < classCount; ++c) {
                // Written as a negation so that a NaN score is skipped too.
                if (!(scores[c] >= floor))
                    continue;
                // All classes of a place share one box, so it is computed once, and only if some
                // class reaches the floor.
                if (!measured) {
                    for (int side = 0; side < 4; ++side)
                        distances[side] = expectedBins(box + side * binsPerSide) * head.stride;
                    measured = true;
                }
                found.push_back({ c, scores[c], cx - distances[0], cy - distances[1], cx + distances[2],
                    cy + distances[3] });
            }
        }
    }
    return found;
}

double intersectionOverUnion(const Detection &a, const Detection &b)
{
    const double w = std::min(a.right, b.right) - std::max(a.left, b.left);
    const double h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    // Without this, two negative extents would multiply into a positive area.
    if (w <= 0 || h <= 0)
        return 0;
    const double common = w * h;
    const double areaA = (a.right - a.left) * (a.bottom - a.top);
    const double areaB = (b.right - b.left) * (b.bottom - b.top);
    return common / (areaA + areaB - common);
}

std::vector<Detection> suppress(std::vector<Detection> detections, double overlap)
{
    // Going from strongest to weakest means each box needs comparing only with those already kept;
    // a dropped box suppresses nothing itself.
    std::stable_sort(detections.begin(), detections.end(),
        [](const Detection &a, const Detection &b) { return a.score > b.score; });
    std::vector<Detection> kept;
    for (const Detection &d : detections) {
        const bool covered = std::any_of(kept.begin(), kept.end(), [&](const Detection &k) {
            return k.classIndex == d.classIndex && intersectionOverUnion(k, d) > overlap;
        });
        if (!covered)
            kept.push_back(d);
    }
    return kept;
}

} // namespace ObjectDecoding
