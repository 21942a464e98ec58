#pragma once

#include "model/AnimalSubject.h"

#include <QList>
#include <QString>

#include <optional>

struct Photo;

// How the subjects of one photo read: their eyes, their detail and its main animals. The subjects are
// SceneSelection::subjects; eye verdicts are eyeState(face, photo).
//
// Thread contract: pure functions over values, safe on any thread at the same time; nothing is cached,
// so a sort comparator may call them freely (each is a pass over a handful of faces or animals).
namespace SceneSelection {

// The eye score of the photo's subjects, higher being better: -20 minus the number of closed-eyed
// subjects when there is one, else the number of open-eyed subjects (0 without subjects).
int eyes(const Photo &photo);

// The one-line summary of the subjects' eyes, "3 位主要人物中 2 位可见睁眼，1 位看不清" (the unclear
// count only when there is one).
QString eyeSummary(const Photo &photo);

// The detail of the main subject: the median (the lower middle one for an even count) of the subjects'
// face details, absent when a subject has none; without subjects, the greatest detail of the main animals.
std::optional<double> subjectDetail(const Photo &photo);

// The animals large enough to be main subjects (an area of at least 0.0015 and a quarter of the largest),
// the most detailed first (an absent detail counts as 0), then the larger; ties keep the stored order.
QList<AnimalSubject> primaryAnimals(const Photo &photo);

} // namespace SceneSelection
