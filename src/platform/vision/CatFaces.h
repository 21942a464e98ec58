#pragma once

#include "platform/vision/VisionObservations.h"

#include <QImage>
#include <QString>

// Animal recognition as far as this machine can see it from pixels: frontal cat faces, found with
// OpenCV's cat-face Haar cascade (opencv-data). Each detection is labelled "Cat". Dogs, birds and
// other animals are not recognised here.
//
// Thread contract: callable from any thread at once. The cascade file is read once per process, on
// first use, and each thread detects with its own classifier parsed from it (CascadeModel). Boxes are
// normalised with a lower-left origin.
namespace CatFaces {

// The cascade read by default (opencv-data's extended frontal cat-face cascade).
QString defaultCascadePath();

// The recognised cats, strongest first. Nothing when the image is null, the cascade file can't be read
// or OpenCV fails.
VisionResult<AnimalObservation> detect(const QImage &image);

// The 0..1 confidence of a detection confirmed by `neighbours` overlapping candidate windows: the
// least accepted count (4) gives 0.57, above the inspection's 0.45 cut; more agreement approaches 1.
float confidenceFrom(int neighbours);

} // namespace CatFaces
