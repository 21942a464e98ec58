#include "platform/vision/MoveNetDecoding.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Planar maps of 8 × 8 cells, all zero until set.
struct Maps {
    static constexpr int side = 8;
    std::vector<float> heatmaps = std::vector<float>(MoveNet::keypointCount * side * side);
    std::vector<float> centres = std::vector<float>(side * side);
    std::vector<float> regressions = std::vector<float>(2 * MoveNet::keypointCount * side * side);
    std::vector<float> offsets = std::vector<float>(2 * MoveNet::keypointCount * side * side);

    static float &at(std::vector<float> &map, int channel, int row, int col)
    {
        return map[size_t((channel * side + row) * side + col)];
    }
    MoveNet::Skeleton decoded() const
    {
        return MoveNet::decode(
            { side, side, heatmaps.data(), centres.data(), regressions.data(), offsets.data() });
    }
};

} // namespace

TEST(MoveNetDecoding, KeypointNearestTheRegressedPlaceWinsAndMovesByItsOffset)
{
    Maps m;
    // Two equal centres: the one in the middle of the map wins; a stronger one in a corner loses.
    Maps::at(m.centres, 0, 1, 1) = 0.5f;
    Maps::at(m.centres, 0, 4, 4) = 0.5f;
    Maps::at(m.centres, 0, 0, 7) = 0.6f;
    // From the centre (4, 4), the left hip is regressed to (2, 5).
    const int hip = MoveNet::leftHip;
    Maps::at(m.regressions, 2 * hip, 4, 4) = -2;
    Maps::at(m.regressions, 2 * hip + 1, 4, 4) = 1;
    // A weaker peak there beats a stronger one far away; regressions read at another centre would miss.
    Maps::at(m.heatmaps, hip, 2, 5) = 0.4f;
    Maps::at(m.heatmaps, hip, 7, 0) = 0.9f;
    Maps::at(m.regressions, 2 * hip, 1, 1) = 6;
    Maps::at(m.offsets, 2 * hip, 2, 5) = 0.25f;
    Maps::at(m.offsets, 2 * hip + 1, 2, 5) = -0.5f;
    Maps::at(m.offsets, 2 * hip, 7, 0) = 0.5f;

    const MoveNet::Skeleton skeleton = m.decoded();
    EXPECT_DOUBLE_EQ(skeleton[hip].y, 2.25 / 8);
    EXPECT_DOUBLE_EQ(skeleton[hip].x, 4.5 / 8);
    EXPECT_FLOAT_EQ(skeleton[hip].score, 0.4f);
    // A keypoint whose heatmap is flat takes the first cell, as the graph's ArgMax does.
    EXPECT_EQ(skeleton[MoveNet::nose], (MoveNet::Point { 0, 0, 0 }));
}
