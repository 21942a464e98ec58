#pragma once

#include "model/Face.h"
#include "model/Rules.h"
#include "model/ShootingType.h"
#include "model/TechnicalEvidence.h"
#include "model/Topic.h"

#include <QList>
#include <QString>

#include <optional>

struct Photo;

// Small questions about one photo, or a pair of photos, that the technical triage and the engine ask
// before deciding on faults. Face boxes are fractions of the image with the origin at the bottom-left;
// "preview pixels" are pixels of the photo's 1280-pixel preview (previewFaceWidth); times are seconds.
//
// Thread contract: pure functions over values, safe on any thread at the same time; nothing is cached.
namespace Selection {

// Why the photo is a misfire or a test frame, as the sentence the photographer reads, or nothing: an
// almost empty frame; a file name marked as a misfire or a flash test (the lowercased stem holds a cue);
// or, on a wedding, a frame of the floor or another surface when details aren't asked for in quantity
// and the tags name no still, detail, decoration, venue or double-exposure subject.
std::optional<QString> misfireReason(
    const Photo &photo, ShootingType type, const QList<Topic> &tags, const Rules &rules);

// The faces, in stored order, wide enough to matter (at least 0.032 and at least 0.45 x the widest face)
// whose eyes read as closed in this photo.
QList<Face> closedSubjectEyes(const Photo &photo);

// Whether the main subject's face is soft while the frame as a whole is sharp enough to be judged: a very
// soft face on a sharp frame, or a soft face of a fair size that neither poor light, a turned head nor a
// similar-sized second face explains better. False without a subject or without the face's detail.
bool softMainFace(const Photo &photo);

// The photo's exposure band when it counts as a fault: always after a fired flash; without one only a
// very dark band, and not a natural light edge (a vertical band on a photo flagged as holding one) that
// misses the photo's only subject by more than 0.03 of the width.
std::optional<ExposureBand> meaningfulBand(const Photo &photo);

// Whether `other` is a clean copy of the flash-banded `banded`: a deep, wide, strong band after a fired
// flash on `banded`; no band, no blur and no closed-eye hint on `other`; the same colour kind and aspect;
// taken close in time; and their colour blocks clear of the band (a margin of 4 of the band's 128 steps)
// alike, in at least 24 blocks.
bool flashReplacement(const Photo &banded, const Photo &other);

// Whether the two were taken at most 2 seconds apart on the same camera (an empty camera text matches
// any); false when either has no capture time.
bool closeInTime(const Photo &a, const Photo &b);

// Whether two face boxes are the same place in two frames: their corners within 0.055 and their sizes
// within 0.06 (each as the sum of the horizontal and vertical differences).
bool matchingFaceBoxes(const Face &a, const Face &b);

} // namespace Selection
