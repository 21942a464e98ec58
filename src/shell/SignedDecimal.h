#pragma once

#include <QStringView>

#include <optional>

// A whole number written in decimal: an optional leading "+" or "-", then one or more ASCII digits and
// nothing else (no spaces, no other signs or characters). A value outside the signed 64-bit range is not a
// number.
std::optional<qint64> signedDecimal(QStringView text);
