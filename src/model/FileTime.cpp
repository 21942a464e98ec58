#include "model/FileTime.h"

namespace {

// Seconds from the Unix epoch to 2001-01-01 00:00:00 UTC.
constexpr double referenceOffset = 978307200;

} // namespace

double secondsSinceReferenceDate(const timespec &time)
{
    return double(time.tv_sec) - referenceOffset + double(time.tv_nsec) / 1e9;
}
