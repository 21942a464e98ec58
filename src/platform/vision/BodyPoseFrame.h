#pragma once

#include "platform/vision/FaceLandmarkObservation.h"
#include "platform/vision/VisionObservations.h"

#include <QList>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>

#include <vector>

// Where the body-pose request looks: the people of a picture, and the square around one of them that
// is letterboxed into the pose network's input.
//
// Rectangles are in picture pixels with a top-left origin (the face and people observations come in
// normalised with a bottom-left origin). Pure; any thread.
namespace BodyPoseFrame {

// The people of the picture, one box each: every person the object detector is sure of
// (ObjectLabels::personConfidence), each widened by the body below the first face inside it, and one body
// below every other face. Boxes are clipped to the picture.
std::vector<QRectF> people(
    const QList<FaceLandmarkObservation> &faces, const std::vector<HumanObservation> &humans, QSize picture);

// The square given to the network for a person's box: centred on it, a quarter larger than its longer
// side. It may reach past the picture's edges; what lies outside is black in the input.
QRectF square(const QRectF &person);

// How a square of the picture lands in the network's input of side `inputSize`: the part of the picture
// inside the square (`source`, whole pixels) is scaled into `target` of the input; the rest of the
// input is black.
struct Letterbox {
    QRect source;
    QRect target;

    // The picture position (pixels, continuous) of a position in the input.
    QPointF toPicture(QPointF input) const;

    bool operator==(const Letterbox &) const = default;
};

// Nothing to show (an empty `source`) when the square misses the picture.
Letterbox letterbox(const QRectF &square, QSize picture, int inputSize);

} // namespace BodyPoseFrame
