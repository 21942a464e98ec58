/*
 * Defines the three decisions and, in an EnumTable specialisation, the text paired with each, so a
 * new value needs an entry too.
 */
#pragma once

#include "model/EnumText.h"

// The photographer's decision for one photo.
enum class ManualChoice {
    keep,
    exclude,
    review,
};

template <> struct EnumTable<ManualChoice> {
    static constexpr EnumEntry<ManualChoice> entries[] = {
        { ManualChoice::keep, "确认交付" },
        { ManualChoice::exclude, "确认排除" },
        { ManualChoice::review, "送人工判断" },
    };
};
