#pragma once

#include "model/EnumText.h"

// The review tier of a review cluster and of the gallery's tier filter. Its value is an integer
// (0 to 2), not a text; made from any other integer it gives no tier. Never stored in documents.
enum class ReviewTier {
    later,
    compare,
    important,
};

template <> struct EnumTable<ReviewTier> {
    static constexpr IntEnumEntry<ReviewTier> entries[] = {
        { ReviewTier::later, 0 },
        { ReviewTier::compare, 1 },
        { ReviewTier::important, 2 },
    };
};
