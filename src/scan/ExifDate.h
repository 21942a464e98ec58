#pragma once

#include <QString>

#include <optional>

namespace Intake {

// Reads an Exif date "yyyy:MM:dd HH:mm:ss" as seconds since 2001-01-01 00:00:00 UTC.
// Exif dates carry no time zone: the camera's clock reading is taken as if it were UTC, so formatting the
// result in UTC shows the camera's clock again. A day beyond the month's end rolls into the next month
// (2024:02:30 is 1 March). Text after the 19th byte is ignored. Thread-safe (pure).
std::optional<double> parseExifDate(const QString &text);

// Reads an Exif sub-second text ("5", "050") as the fraction of a second it stands for (0.5, 0.05). Only a
// text of ASCII digits is a sub-second value; anything else (spaces, signs, exponents) gives nothing.
std::optional<double> parseExifSubseconds(const QString &text);

} // namespace Intake
