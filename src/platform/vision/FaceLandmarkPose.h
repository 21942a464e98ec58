#pragma once

#include <QList>
#include <QPointF>

#include <optional>

// Head turn and tilt from the 68 landmark points, by fitting a generic 3-D face (eye corners, nose
// tip, mouth corners, chin) to six of them under a pinhole camera aimed at the face (focal length in
// pixels, usually the image width). Points are image pixels, top-left origin. Angles are radians; 0 faces the
// camera. Yaw is the turn about the vertical axis, pitch the tilt about the horizontal one. Pure function.
namespace FaceLandmarkPose {

struct Angles {
    double yaw = 0;
    double pitch = 0;
    bool operator==(const Angles &) const = default;
};

// Absent when the points are not the 68 of the model or the fit fails.
std::optional<Angles> estimate(const QList<QPointF> &points, double focalLength);

} // namespace FaceLandmarkPose
