#pragma once

#include "model/PriorityFaceReference.h"

#include <QList>
#include <QString>

struct WeddingJob;

// The photographer's priority-person marks of a job. A mark is set on one face of one photo and holds for
// the whole group (burst or similar frames) of that photo: on the group's other photos it finds its face
// again by appearance, size, place and head turn. A photo in no group has no marks and takes none.
//
// `photoID` is a photo's path; `faceIndex` a position in that photo's `faces`. An unknown photo or a
// position outside its faces answers false or changes nothing. Pure functions over job values; the
// edits change only `priorityFaceReferences`, which is stored absent whenever it becomes empty.

// The marks that apply to the photo: those set on any photo of the photo's group (the first group
// holding it), in the order they were set.
QList<PriorityFaceReference> priorityReferences(const WeddingJob &job, const QString &photoID);

// Whether the face is a priority person: exactly one of the photo's marks designates it.
bool isPriorityFace(const WeddingJob &job, const QString &photoID, qsizetype faceIndex);

// Switches the face's mark: removes every mark of the group that designates the face, wherever it was
// set; when none does, marks the face on this photo.
void togglePriorityFace(WeddingJob &job, const QString &photoID, qsizetype faceIndex);

// Removes every mark of the photo's group, whichever photo of the group it was set on.
void clearPriorityFaces(WeddingJob &job, const QString &photoID);
