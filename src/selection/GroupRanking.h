#pragma once

#include "model/ShootingType.h"
#include "selection/EngineState.h"

#include <QString>

struct Photo;

// How the proposal engine ranks the photos of one burst group and words a group's only photo.
namespace Selection {

// The eye balance of the photo's matched priority faces: each open face counts 1 and each closed one
// counts one more than the references of its group, against it. 0 for an id without a photo.
int priorityEyes(const EngineState &state, const QString &id);

// Why a group's only usable photo is kept, worded for the type: at weddings and events its clock time
// (when it has one) and that no other photo of the group compares with it.
QString distinctFrameReason(ShootingType type, const Photo &photo);

} // namespace Selection
