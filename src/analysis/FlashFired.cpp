/*
 * Tests the lowest bit: 25 gives true, 16 false, and absent stays absent.
 */
#include "analysis/FlashFired.h"

namespace Intake {

std::optional<bool> flashFired(const ExifDictionary &exif)
{
    const std::optional<int> flash = wholeNumberOf(exif.flash);
    if (!flash)
        return std::nullopt;
    return (*flash & 1) != 0;
}

} // namespace Intake
