#pragma once

#include "model/EnumText.h"

// Black-and-white or colour photo. Held at run time only.
enum class PhotoColor {
    monochrome,
    color,
};

template <> struct EnumTable<PhotoColor> {
    static constexpr EnumEntry<PhotoColor> entries[] = {
        { PhotoColor::monochrome, "黑白" },
        { PhotoColor::color, "彩色" },
    };
};
