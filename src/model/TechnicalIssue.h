#pragma once

#include "model/EnumText.h"

// A kind of technical fault recorded in a proposal. Stored as lower-case English words; the pages
// label the issues in their own words. The first four have a QualityMode each; `unreadable` has none.
enum class TechnicalIssue {
    eyes,
    focus,
    exposure,
    misfire,
    unreadable,
};

template <> struct EnumTable<TechnicalIssue> {
    static constexpr EnumEntry<TechnicalIssue> entries[] = {
        { TechnicalIssue::eyes, "eyes" },
        { TechnicalIssue::focus, "focus" },
        { TechnicalIssue::exposure, "exposure" },
        { TechnicalIssue::misfire, "misfire" },
        { TechnicalIssue::unreadable, "unreadable" },
    };
};
