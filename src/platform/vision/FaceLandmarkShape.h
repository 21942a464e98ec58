#pragma once

#include "platform/vision/FaceLandmarkObservation.h"

#include <QList>
#include <QPointF>
#include <QRectF>

// Reading the 68 points of the landmark model (jaw 0-16, brows 17-26, nose 27-35, eyes 36-41 and
// 42-47, outer lips 48-59, inner lips 60-67; image-left before image-right).
//
// Points and boxes are in image pixels with a top-left origin (x right, y down). Pure functions.
namespace FaceLandmarkShape {

inline constexpr int pointCount = 68;

// Whether the points sit like a face in the detector's box: eyes above the nose, the nose above the
// mouth, the mouth above the chin, in plausible proportions of the eye distance, and the points
// covering most of the box. A detection that fails this is not a face.
bool fitsFace(const QList<QPointF> &points, const QRectF &box);

// The eye and inner-lip contours normalised to `box` with a lower-left origin.
FaceLandmarkRegions regions(const QList<QPointF> &points, const QRectF &box);

} // namespace FaceLandmarkShape
