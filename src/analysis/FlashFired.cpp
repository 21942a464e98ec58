#include "analysis/FlashFired.h"

namespace Intake {

std::optional<bool> flashFired(const ExifDictionary &exif)
{
    const std::optional<double> flash = numberOf(exif.flash);
    if (!flash)
        return std::nullopt;
    return (static_cast<qint64>(*flash) & 1) != 0;
}

} // namespace Intake
