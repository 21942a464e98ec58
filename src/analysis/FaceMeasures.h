#pragma once

#include "platform/vision/FaceLandmarkObservation.h"
#include "platform/vision/VisionBox.h"

#include <QImage>
#include <QList>
#include <QPointF>

#include <optional>

// The measures of one face or animal box on an upright image. Boxes are normalised with a lower-left
// origin; contour points are normalised to their face box (lower-left origin). Pure functions; any
// thread.
namespace Intake {

// Opening ratio of a contour: its thickness across the axis joining its leftmost and rightmost points,
// over that axis's length, with x distances multiplied by the face's aspect factor `aspect` (the box's
// pixel width over its pixel height). Absent for fewer than 4 points or an axis of at most 0.06.
std::optional<double> landmarkOpening(const QList<QPointF> &points, double aspect);

// Detail (sharpness) inside an animal's box: the 92nd percentile of the four-neighbour Laplacian on a
// 96 × 96 grey rendering of the box shrunk by 8 % on every side. Absent for an empty image or a crop
// under 20 × 20 pixels.
std::optional<double> measureAnimalDetail(const QImage &image, const VisionBox &box);

} // namespace Intake

namespace FaceMeasures {

// Bright glare in an eye: the left-eye contour, then the right-eye contour, each cut out of `image`
// with a margin and drawn at 24 × 12 grey; an eye shows glare when the middle 112 pixels hold more than
// 27 at 246 or brighter and more than 14 at 150 or darker. False when no eye can be examined.
bool eyeGlare(const QImage &image, const FaceLandmarkObservation &face);

struct Patch {
    quint64 appearance = 0; // difference hash, first pair of the top row as the most significant bit
    double detail = 0; // 94th percentile of the four-neighbour Laplacian
    bool operator==(const Patch &) const = default;
};

// Appearance hash and detail of the face's central patch (the middle 80 % of the box's width, 12 % to
// 78 % of its height from the top) drawn at 64 × 64 grey; absent when the patch is under 42 × 32 pixels.
std::optional<Patch> patch(const QImage &image, const VisionBox &box);

} // namespace FaceMeasures
