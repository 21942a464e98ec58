/*
 * Defines seven colour labels and pairs each with its Chinese text; a new colour needs a line in
 * the enumeration and another in the table.
 */
#pragma once

#include "model/EnumText.h"

// A file-manager colour label given to a photo.
enum class FinderColor {
    red,
    orange,
    yellow,
    green,
    blue,
    purple,
    gray,
};

template <> struct EnumTable<FinderColor> {
    static constexpr EnumEntry<FinderColor> entries[] = {
        { FinderColor::red, "红色" },
        { FinderColor::orange, "橙色" },
        { FinderColor::yellow, "黄色" },
        { FinderColor::green, "绿色" },
        { FinderColor::blue, "蓝色" },
        { FinderColor::purple, "紫色" },
        { FinderColor::gray, "灰色" },
    };
};
