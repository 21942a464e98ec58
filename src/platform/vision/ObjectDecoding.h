#pragma once

#include <vector>

// The box decoding of the NanoDet object detector (80 COCO classes): turns its outputs, one pair per
// stride, into scored boxes, and keeps per class only the strongest of overlapping boxes.
//
// Each stride's outputs cover the input in places of stride × stride pixels, row by row: per place the
// 80 class scores (already through the sigmoid) and, per side (left, top, right, bottom), a
// distribution over 0 .. 10 strides whose expected value, times the stride, is the side's distance
// from the place's centre.
//
// Coordinates are pixels of the network's square input, origin at the top-left corner. Pure; any
// thread.
namespace ObjectDecoding {

inline constexpr int classCount = 80;
inline constexpr int binsPerSide = 11;
inline constexpr int strides[] = { 8, 16, 32 };

// One stride's outputs: `places` = columns × rows rows of classCount scores and of 4 × binsPerSide
// box values.
struct Head {
    int stride = 0;
    int columns = 0;
    int rows = 0;
    const float *scores = nullptr;
    const float *boxes = nullptr;
};

struct Detection {
    int classIndex = 0;
    float score = 0;
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    bool operator==(const Detection &) const = default;
};

// Every (place, class) whose score is at least `floor`, with the place's box.
std::vector<Detection> decode(const std::vector<Head> &heads, float floor);

// Per class, strongest first: each detection unless it overlaps a stronger one of its class by more
// than `overlap` (intersection over union). The result is ordered by score, high to low.
std::vector<Detection> suppress(std::vector<Detection> detections, double overlap);

double intersectionOverUnion(const Detection &a, const Detection &b);

} // namespace ObjectDecoding
