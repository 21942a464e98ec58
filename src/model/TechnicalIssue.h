#pragma once

#include "model/EnumText.h"

// A kind of technical fault recorded in a proposal. Stored as lower-case English words; the display
// name is the label the review clusters, the routing texts and the pages show. The first four have a
// QualityMode each; `unreadable` has none.
enum class TechnicalIssue {
    eyes,
    focus,
    exposure,
    misfire,
    unreadable,
};

template <> struct EnumTable<TechnicalIssue> {
    static constexpr bool hasDisplayNames = true;
    static constexpr EnumEntry<TechnicalIssue> entries[] = {
        { TechnicalIssue::eyes, "eyes", "眼睛状态" },
        { TechnicalIssue::focus, "focus", "对焦或抖动" },
        { TechnicalIssue::exposure, "exposure", "曝光异常" },
        { TechnicalIssue::misfire, "misfire", "疑似误拍" },
        { TechnicalIssue::unreadable, "unreadable", "无法读取" },
    };
};
