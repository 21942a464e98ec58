#pragma once

#include "platform/vision/VisionObservations.h"

#include <QImage>

// Salient-object boxes from OpenCV contrib's static saliency maps, serving our vision layer's
// objectness-based (fine-grained centre-surround map) and attention-based (spectral-residual map)
// saliency requests. A map is thresholded (Otsu), cleaned, and each connected region becomes a box;
// boxes come strongest first (by the saliency summed over the region).
//
// Thread contract: callable from any thread at once; each call builds its own small saliency objects
// (they have no model files). Boxes are normalised with a lower-left origin.
namespace SalientObjects {

// One observation holding the salient objects (possibly none); nothing when OpenCV fails or the
// image is null.
VisionResult<SaliencyObservation> objectness(const QImage &image);
VisionResult<SaliencyObservation> attention(const QImage &image);

} // namespace SalientObjects
