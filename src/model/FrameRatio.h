#pragma once

#include "model/EnumText.h"

#include <optional>

// The aspect-ratio class of a photo, used by the gallery's ratio filter. A ratio and its turned form
// are one class. Held at run time only.
enum class FrameRatio {
    square,
    threeTwo,
    fourThree,
    fiveFour,
    sixteenNine,
    twoOne,
    other,
};

template <> struct EnumTable<FrameRatio> {
    static constexpr EnumEntry<FrameRatio> entries[] = {
        { FrameRatio::square, "1:1" },
        { FrameRatio::threeTwo, "3:2 / 2:3" },
        { FrameRatio::fourThree, "4:3 / 3:4" },
        { FrameRatio::fiveFour, "5:4 / 4:5" },
        { FrameRatio::sixteenNine, "16:9 / 9:16" },
        { FrameRatio::twoOne, "2:1 / 1:2" },
        { FrameRatio::other, "其他比例" },
    };
};

// The ratio class of a pixel size (either orientation): within 1.2 % (strictly) of a target ratio,
// else `other`; no value when a side is below 1 pixel.
std::optional<FrameRatio> frameRatio(int width, int height);
