// The Exif date and sub-second parsers over arbitrary text.
#include "scan/ExifDate.h"

#include <QString>

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // fromUtf8 turns malformed sequences into replacement characters, so the parsers meet those
    // too.
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const auto date = Intake::parseExifDate(text); date && !std::isfinite(*date))
        __builtin_trap();
    // The range is negated so that a NaN, which fails both comparisons, traps as well.
    if (const auto fraction = Intake::parseExifSubseconds(text);
        fraction && !(*fraction >= 0 && *fraction <= 1))
        __builtin_trap();
    return 0;
}
