#pragma once

#include "model/Face.h"
#include "platform/vision/VisionBox.h"
#include "platform/vision/VisionProvider.h"

#include <QImage>
#include <QList>

#include <optional>

namespace Intake {

// The faces of the picture from the provider's face-landmark request, each with its box and head pose;
// nothing when the request fails.
std::optional<QList<Face>> inspectionFaces(const QImage &image, const VisionProvider &vision);

// The detail measure of an animal's box; nothing until the face measures supply one.
std::optional<double> inspectionAnimalDetail(const QImage &image, const VisionBox &box);

} // namespace Intake
