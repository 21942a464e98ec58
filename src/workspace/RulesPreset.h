#pragma once

#include "model/Rules.h"
#include "model/ShootingType.h"

// The rules a new draft project starts with, by its shooting type: unlimited quantity (600, 650), every
// creative and detail setting at its standard, an empty note, scene-score normalisation and explicit
// swaps on, and per type the group-eye check, the same-angle limit and the technical rules; every other
// optional setting absent.
//
// Thread contract: pure.
Rules rulesPreset(ShootingType type);
