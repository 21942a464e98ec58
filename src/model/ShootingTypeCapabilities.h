#pragma once

#include "model/ShootingType.h"

#include <QList>

// What each shooting type offers to the rules and the checks. Pure; the list is built once on first
// use and only read afterwards.
namespace ShootingTypes {

// The types offered for choice: every type in declaration order except `plant`.
const QList<ShootingType> &available();

} // namespace ShootingTypes

// The type takes a same-angle limit.
bool supportsSameAngleLimit(ShootingType type);
// The type's photos are checked for people's eyes.
bool supportsPeopleEyes(ShootingType type);
// The type keeps group portraits under a group-portrait limit.
bool supportsGroupPortraits(ShootingType type);
// The type re-decodes group portraits at high resolution to check their eyes.
bool supportsHighResGroupEyes(ShootingType type);
