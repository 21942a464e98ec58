#pragma once

#include <array>

// The keypoint decoding of the MoveNet single-pose network: turns its four output maps into one
// skeleton of 17 keypoints, as the tail of the original graph does.
//
// Coordinates are fractions of the network's square input, origin at the top-left corner (y grows
// downwards). Pure; any thread.
namespace MoveNet {

inline constexpr int inputSize = 192; // the network's input is inputSize × inputSize RGB
inline constexpr int keypointCount = 17;

// The keypoints in the network's (COCO) order; left and right are the person's own.
enum Keypoint {
    nose,
    leftEye,
    rightEye,
    leftEar,
    rightEar,
    leftShoulder,
    rightShoulder,
    leftElbow,
    rightElbow,
    leftWrist,
    rightWrist,
    leftHip,
    rightHip,
    leftKnee,
    rightKnee,
    leftAnkle,
    rightAnkle,
};

struct Point {
    double y = 0;
    double x = 0;
    float score = 0; // 0..1

    bool operator==(const Point &) const = default;
};

using Skeleton = std::array<Point, keypointCount>;

// The network's outputs, each a planar (channel, row, column) array of rows × cols cells:
// heatmaps (17 channels, after the sigmoid), centres (1, after the sigmoid), regressions (34: per
// keypoint the row and column offset from the centre cell) and offsets (34: per keypoint the
// sub-cell row and column offset).
struct Maps {
    int rows = 0;
    int cols = 0;
    const float *heatmaps = nullptr;
    const float *centres = nullptr;
    const float *regressions = nullptr;
    const float *offsets = nullptr;
};

// The skeleton of the person whose centre scores best once weighted towards the middle of the input:
// each keypoint is the heatmap cell that scores best once weighted by its nearness to where the
// centre's regression puts it, moved by its sub-cell offset; its score is the heatmap there.
Skeleton decode(const Maps &maps);

} // namespace MoveNet
