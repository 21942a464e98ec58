#pragma once

#include <QList>
#include <QPointF>

#include <optional>

// What the face-landmark layer reports for one face, in the shape the face measures read it.
//
// Coordinates: the box (x, y, w, h) is normalised 0..1 to the analysed image with the origin at the
// image's lower-left corner: x and w are fractions of the image width, y (the distance of the box's
// lower edge from the image bottom) and h fractions of its height. Contour points are normalised to
// the box, origin at the box's lower-left corner, y growing upwards; points may fall slightly
// outside 0..1 where a contour leaves the box.
//
// Plain value; safe to copy between threads.

// Contours of one face. An absent contour was not found; a present one has the detector's points in
// contour order.
struct FaceLandmarkRegions {
    std::optional<QList<QPointF>> leftEye; // the eye on the image's left side
    std::optional<QList<QPointF>> rightEye; // the eye on the image's right side
    std::optional<QList<QPointF>> innerLips;

    bool operator==(const FaceLandmarkRegions &) const = default;
};

struct FaceLandmarkObservation {
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;
    float confidence = 0; // 0..1
    std::optional<double> yaw; // radians, head turned left or right
    std::optional<double> pitch; // radians, head tilted up or down
    std::optional<FaceLandmarkRegions> landmarks; // absent when the face has no landmarks

    bool operator==(const FaceLandmarkObservation &) const = default;
};
