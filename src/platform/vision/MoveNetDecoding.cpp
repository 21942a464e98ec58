#include "platform/vision/MoveNetDecoding.h"

#include <cmath>

namespace MoveNet {

namespace {

// The graph weighs the centre map and each keypoint's heatmap by 1 / (distance in cells + 1.8): the
// centre by its distance from the middle of the map, a keypoint by its distance from the position
// the centre's regression gives it.
constexpr double distanceBias = 1.8;

struct Cell {
    int row = 0;
    int col = 0;
};

// The cell with the highest score over (distance + distanceBias); the first one in row order on ties,
// as the graph's ArgMax.
template <class Distance> Cell best(const float *map, int rows, int cols, Distance distance)
{
    Cell found;
    double top = -1;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const double score = map[r * cols + c] / (distance(r, c) + distanceBias);
            if (score > top) {
                top = score;
                found = { r, c };
            }
        }
    }
    return found;
}

} // namespace

Skeleton decode(const Maps &maps)
{
    const int rows = maps.rows, cols = maps.cols;
    const int plane = rows * cols;
    const auto at = [&](const float *map, int channel, Cell cell) {
        return double(map[channel * plane + cell.row * cols + cell.col]);
    };
    const Cell centre = best(
        maps.centres, rows, cols, [&](int r, int c) { return std::hypot(r - rows / 2.0, c - cols / 2.0); });
    Skeleton skeleton;
    for (int k = 0; k < keypointCount; ++k) {
        const double row = centre.row + at(maps.regressions, 2 * k, centre);
        const double col = centre.col + at(maps.regressions, 2 * k + 1, centre);
        const Cell cell = best(maps.heatmaps + k * plane, rows, cols,
            [&](int r, int c) { return std::hypot(r - row, c - col); });
        skeleton[size_t(k)] = { (cell.row + at(maps.offsets, 2 * k, cell)) / rows,
            (cell.col + at(maps.offsets, 2 * k + 1, cell)) / cols, float(at(maps.heatmaps, k, cell)) };
    }
    return skeleton;
}

} // namespace MoveNet
