#pragma once

#include "imaging/ImageProperties.h"
#include "model/Photo.h"
#include "model/ShootingType.h"
#include "model/Topic.h"
#include "platform/vision/VisionProvider.h"

#include <QImage>

#include <optional>

namespace Intake {

// The revision of the inspection rules below; the read and the technical refresh stamp it on every photo
// they inspect (or pass over as hopeless), and a photo stamped with another is inspected again.
inline constexpr int currentTopicRevision = 10;

// Whether the frame may hold anything for the inspection to find: not both almost entirely clipped
// (`clipped` above 0.995) and very soft (`sharpness` below 0.4). The others are stamped uninspected.
bool worthInspecting(const Photo &photo);

// Runs the vision requests on one photo's decoded picture (upright, long side at most 1280) and records
// what they find: faces, topics (from the picture, the path and the captions), animals and salient
// subjects, wedding-moment hints and the flags the selection reads. `type` is the job's shooting type
// (`wedding` for a job without one); `metadata` the file's properties (empty when it gave none).
// Never fails: only a failed face detection or classification is recorded, in `visionFailed`.
// Boxes are normalised with the origin at the bottom left.
//
// Thread contract: works on its own photo and picture only; scan workers call it at once for
// different photos with one shared provider.
void inspect(const QImage &image, ShootingType type, const ImageProperties &metadata, Photo &photo,
    const VisionProvider &vision);

// The body framing of a single person from the body-pose request: `fullPortrait`, `halfPortrait`
// or nothing.
std::optional<Topic> portraitFraming(const QImage &image, const VisionProvider &vision);

} // namespace Intake
