/*
 * Defines the sections and the text paired with each; a new section needs a row in the table and a
 * case in `moments`, which otherwise returns an empty list for it.
 */
#pragma once

#include "model/EnumText.h"

// A section of the wedding day that groups moments.
enum class WeddingSection {
    preparation,
    tea,
    ceremony,
    banquet,
    performance,
    fireworks,
    sendOff,
};

template <> struct EnumTable<WeddingSection> {
    static constexpr EnumEntry<WeddingSection> entries[] = {
        { WeddingSection::preparation, "准备与接亲" },
        { WeddingSection::tea, "敬茶" },
        { WeddingSection::ceremony, "婚礼仪式" },
        { WeddingSection::banquet, "晚宴与敬酒" },
        { WeddingSection::performance, "首舞与表演" },
        { WeddingSection::fireworks, "烟花" },
        { WeddingSection::sendOff, "送别" },
    };
};
