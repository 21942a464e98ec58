#pragma once

#include "platform/vision/VisionObservations.h"

#include <QImage>

// Whole-body people (upper-body-only detection off), found with OpenCV's HOG people detector.
//
// Thread contract: callable from any thread at once; the detector is built once per process on
// first use and only read afterwards. Boxes are normalised with a lower-left origin.
namespace HumanRectangles {

// The confidence from which a whole-body detection counts as a person: the inspection's people cut and
// the body-pose request's head count use this one value.
inline constexpr float personConfidence = 0.6f;

// The people in the picture, strongest first; nothing when the image is null or OpenCV fails.
VisionResult<HumanObservation> detect(const QImage &image);

// The 0..1 confidence given to a HOG detection whose SVM margin (weight) is `weight`.
float confidenceFromWeight(double weight);

} // namespace HumanRectangles
