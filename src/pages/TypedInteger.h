#pragma once

#include <QString>

#include <optional>

// The integer a rules field holds after an edit: an optional leading "+" or "-" followed by ASCII digits
// and nothing else, within the range of `int`. Anything else (empty text, spaces, grouping, other digits,
// a value `int` cannot hold) gives no value, and the field's stored value stays as it was.
//
// Thread contract: pure.
std::optional<int> typedInteger(const QString &text);
