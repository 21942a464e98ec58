#pragma once

#include "platform/vision/VisionObservations.h"

#include <QImage>
#include <QString>

#include <optional>

// The object request behind classification and animal recognition: the NanoDet detector of the 80
// COCO classes (models/nanodet-320.onnx) through OpenCV's DNN module. The picture is letterboxed into
// the network's square input, keeping its proportions; boxes are decoded per stride, then the strongest
// of overlapping boxes is kept per class (ObjectDecoding).
//
// Thread contract: every function may be called from any thread at once. The model file is read once
// per process, on first use (VisionModel); each thread runs its own network made from it, so workers
// never wait for one another. Each thread remembers its last answer: the inspection asks for one
// picture's classification and then for its animals, and the second answer is the first one's
// detections (a picture is the same while its QImage::cacheKey is). Boxes are normalised with a
// lower-left origin.
namespace Objects {

// The side of the network's square input. The 416 px network costs the scan about a fifth of its
// throughput at 8 workers, the 320 px one about a seventh (README); at 320 the fixtures' animals score as
// well or better (cat 0.71 against 0.57) and the false wine glasses of the group frames drop out.
inline constexpr int inputSide = 320;

// The score from which a detection counts. Chosen on the fixtures: true objects scored from 0.42 (a car
// half hidden behind a hedge) and animals from 0.52; the strongest false person on the photograph of a
// building without people scored 0.30 at 320 px and 0.37 at 416 px (a planter).
inline constexpr float scoreFloor = 0.4f;

// The installed model when it is there, otherwise the one in the source tree's models folder.
QString defaultModelPath();

// For program start: reads the network at `modelPath` (once per process, shared with the requests) and
// returns a finished message naming the file when it is missing or unreadable.
std::optional<QString> checkModel(const QString &modelPath = defaultModelPath());

// The objects in the picture scoring at least scoreFloor, strongest first; nothing when the network
// cannot be read or fails, or the picture is null.
VisionResult<ObjectDetection> detect(const QImage &picture, const QString &modelPath = defaultModelPath());

} // namespace Objects
