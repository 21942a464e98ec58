#pragma once

#include "model/TechnicalEvidence.h"

#include <optional>
#include <span>

// Technical tests on the luminance of a frame's 128 x 128 statistics raster: 16,384 values between 0 and
// 255, row-major, L(x, y) at index 128 y + x with row y from the top and column x from the left. A caller
// passes exactly 16,384 values. Pure functions, safe to call from any thread at the same time.
namespace TechnicalAnalyzer {

// A dark exposure band: a strip along one edge, much darker than the rest of the frame, behind a sharp
// straight border (a flash out of sync with the shutter). Positions are raster rows or columns.
std::optional<ExposureBand> band(std::span<const double> luminance);

// Directional smear: detail lost along one direction in at least seven of the sixteen 32 x 32 cells,
// centre and outer cells both taking part.
bool smear(std::span<const double> luminance);

// The technical evidence of a frame: its band and smear, with the flash bit read from its file.
TechnicalEvidence evidence(std::span<const double> luminance, std::optional<bool> flashFired);

} // namespace TechnicalAnalyzer
