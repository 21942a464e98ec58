#pragma once

#include "model/Photo.h"
#include "model/PhotoGroup.h"
#include "model/ShootingType.h"

#include <QList>

// The division of a job's photos into groups of frames that show the same picture: bursts, repeats of
// one set-up and near-identical frames. The proposal engine chooses within each group; the review shows
// them as comparison groups.
//
// Thread contract: pure over its arguments apart from the fresh random group ids; safe on any thread.
namespace Selection {

// The groups of `photos` in a shoot of kind `type` (a job without a type passes `wedding`), in order of
// creation. The photos are taken in capture order (captureOrder: by time, undated last, ties by path in
// the file manager's order); each joins the first group, walking from the newest, that it repeats:
// - the newest group, when it is similar (Selection::similar) to both that group's first and last photo;
// - an older or the newest group of the same folder whose first photo was taken at most 240 s before
//   it, when it repeats that first photo's portrait set-up (SceneSelection::portraitMatch), or when both
//   are formal group portraits of as many subjects, close in colour (colour-aware resemblance below 27)
//   and the set-up of the group's last photo repeats; never on commerce, animal, plant or landscape
//   shoots, and never for an undated photo.
// The walk stops at the first group opened more than 240 s earlier; an undated photo meets only the
// newest group. On a wedding, a group whose first photo names another moment than the photo (neither
// being the ceremony) is passed over. A photo that joins no group opens a new one. Every photo lies in
// exactly one group, in capture order within it, and every call makes new group ids.
QList<PhotoGroup> group(const QList<Photo> &photos, ShootingType type);

} // namespace Selection
