#pragma once

#include <ctime>

// The unit of every date the job document stores: seconds since 2001-01-01 00:00:00 UTC, as a double,
// so that sub-second capture times survive from the file to the grouping rules. Dates that come from
// the system in Unix time (file modification times, calendar conversions) are shifted once, here.
// Pure constants; any thread.
namespace StoredDate {

// Seconds from the Unix epoch (1970-01-01 00:00:00 UTC) to 2001-01-01 00:00:00 UTC.
inline constexpr double unixEpochOffset = 978307200.0;

// A time given in seconds since the Unix epoch, as a stored date.
constexpr double fromUnixSeconds(double unixSeconds)
{
    return unixSeconds - unixEpochOffset;
}

// A file system time (a modification time from stat) as a stored date, to the nanosecond the double
// keeps. Every listing of files converts its times here, so that equal times stay equal.
inline double fromFileTime(const timespec &time)
{
    return fromUnixSeconds(double(time.tv_sec)) + double(time.tv_nsec) / 1e9;
}

} // namespace StoredDate
