#pragma once

#include "model/EnumText.h"

// Landscape, portrait or square frame. Held at run time only.
enum class FrameDirection {
    landscape,
    portrait,
    square,
};

template <> struct EnumTable<FrameDirection> {
    static constexpr EnumEntry<FrameDirection> entries[] = {
        { FrameDirection::landscape, "横图" },
        { FrameDirection::portrait, "竖图" },
        { FrameDirection::square, "方图" },
    };
};
