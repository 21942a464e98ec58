#pragma once

#include "model/Face.h"
#include "platform/vision/FaceLandmarkDetector.h"

#include <QImage>
#include <QList>

#include <optional>

// Face detection of the scan: the face-landmark request on one upright image (the 1280-pixel scan
// preview, or a crop of a larger decode), turned into `Face` records with their eye, mouth, glare,
// appearance and detail measures. Boxes are normalised with a lower-left origin.
//
// Thread contract: pure apart from the detector's one-time model load; any number of threads at once.
namespace Intake {

// The faces sorted by x, then y, w and h; empty when there is none; absent when the request failed.
std::optional<QList<Face>> detectFaces(const QImage &image, const FaceLandmarkDetector &detector);

// The same with the program's standard detector.
std::optional<QList<Face>> detectFaces(const QImage &image);

} // namespace Intake
