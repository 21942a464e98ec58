#pragma once

#include "platform/vision/FaceLandmarkObservation.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <memory>
#include <optional>

// The face-landmark request: finds the faces of one upright image with their eye and inner-lip
// contours, head turn and tilt. Tests replace it with a fake; the program uses the standard one.
//
// Thread contract: detect() is const and may be called from many threads at once.
class FaceLandmarkDetector {
public:
    virtual ~FaceLandmarkDetector() = default;

    // The faces in detector order; an empty list when the image shows none. Absent when the request
    // failed (the landmark model is missing or unreadable, or the image is empty).
    virtual std::optional<QList<FaceLandmarkObservation>> detect(const QImage &image) const = 0;

    // An eye's opening ratio measured on this detector's contour (thickness across the corner-to-corner
    // axis over its length), mapped onto the scale the eye thresholds were set for (eyes read closed at
    // about 0.115 and below, open from 0.17). Identity by default.
    virtual double calibratedEyeOpening(double opening) const { return opening; }
};

namespace FaceLandmarks {

// The 68-point landmark model of Debian's libdlib-data.
inline constexpr char defaultModelPath[] = "/usr/share/dlib/shape_predictor_68_face_landmarks.dat";

// The standard detector: a HOG frontal-face detector tuned to find faces down to about 48 px wide on a
// 1280-pixel preview, with landmarks from the model at `modelPath`. The model is loaded once per
// process, on first use (VisionModel); a model that cannot be loaded makes every request fail, and
// stays failed until the program restarts.
std::shared_ptr<const FaceLandmarkDetector> makeDetector(const QString &modelPath = defaultModelPath);

// The standard detector on the default model, one per process.
const FaceLandmarkDetector &standardDetector();

// Makes what the standard detector's first request needs and does not have yet: reads the landmark model
// at `modelPath`, the cascade and dlib's detector, at the same time on two threads, and returns when all
// three are there (at once when they are; a model that fails to load stays failed, as on first use).
// Run on a thread of its own ahead of the first request, it lets that request wait only for what it
// has not yet got: the search for faces needs the cascade and the detector, the landmarks the model.
void prepare(const QString &modelPath = defaultModelPath);

// For program start: loads the model at `modelPath` (once per process, shared with the detectors)
// and returns a finished message naming the file when it is missing or unreadable.
std::optional<QString> checkModel(const QString &modelPath = defaultModelPath);

// The model file of the detector's face search (models/): dlib's frontal face detector as dlib serialises
// it, the bytes `builtInDetectorModel` gives.
inline constexpr char detectorModelName[] = "frontal-face-detector.dat";

// dlib's own serialisation of its frontal face detector, which dlib's header ships compressed (unpacking
// it takes about a third of a second).
QByteArray builtInDetectorModel();

// How a landmark model file is read. The detectors read it with our own reader (`fast`); `dlib` reads it
// with dlib's stream deserialisation and predicts with dlib's own shape predictor: the reference the
// fast reader must match point for point, several times slower to load.
enum class ModelReader { fast, dlib };

// The model's points (68, in image pixels with the origin at the top-left corner) for the face in `box`
// (the same pixels) of `image`, as a detector reads them, with the model at `modelPath` loaded by
// `reader` (once per process and reader); absent when it cannot be loaded.
std::optional<QList<QPointF>> facePoints(
    const QImage &image, const QRectF &box, ModelReader reader, const QString &modelPath = defaultModelPath);

} // namespace FaceLandmarks
