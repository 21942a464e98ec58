#pragma once

#include "model/Photo.h"

#include <QHash>
#include <QString>

// Whether a wedding frame looks like an unintended shot of a surface (floor, stairs, pavement): a
// dark, colourless frame without faces whose classification names a surface and nothing a
// photographer would aim at. Pure; safe on any thread.
namespace WeddingSurfaceCheck {

// No faces, not monochrome, 192 block values, at least 57 of the 64 blocks dark and 59 grey.
bool eligible(const Photo &photo);

// labels: normalised label name to confidence (see ClassificationLabels::scoreTable).
bool likelyMisfire(const QHash<QString, float> &labels, const Photo &photo);

} // namespace WeddingSurfaceCheck
