#pragma once

#include "imaging/ImageProperties.h"

#include <optional>

namespace Intake {

// Whether the flash fired (bit 0 of the Exif flash value); nothing when the value is missing or is not
// a number. Pure; any thread.
std::optional<bool> flashFired(const ExifDictionary &exif);

} // namespace Intake
