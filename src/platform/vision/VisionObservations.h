#pragma once

#include "platform/vision/VisionBox.h"

#include <QString>

#include <map>
#include <optional>
#include <vector>

// The observations the vision requests give, shaped after what the inspection reads from them.
// Boxes and points are normalised with the origin at the bottom left (see VisionBox); confidences
// are from 0 to 1. All are plain values.

// One label of an image classification: the classifier's identifier and its confidence.
struct ClassificationObservation {
    QString identifier;
    float confidence = 0;

    bool operator==(const ClassificationObservation &) const = default;
};

// One whole-body person.
struct HumanObservation {
    VisionBox boundingBox;
    float confidence = 0;

    bool operator==(const HumanObservation &) const = default;
};

// One recognised animal; labels are the classifier's identifiers, best first (may be empty).
struct AnimalObservation {
    VisionBox boundingBox;
    float confidence = 0;
    std::vector<QString> labels;

    bool operator==(const AnimalObservation &) const = default;
};

// One object found by the object detector: its class (an index into the detector's classes, see
// ObjectLabels), its score and its box.
struct ObjectDetection {
    int classIndex = 0;
    VisionBox boundingBox;
    float confidence = 0;

    bool operator==(const ObjectDetection &) const = default;
};

// One saliency map's salient objects, strongest first.
struct SaliencyObservation {
    std::vector<VisionBox> salientObjects;

    bool operator==(const SaliencyObservation &) const = default;
};

enum class BodyJoint { leftAnkle, rightAnkle, leftKnee, rightKnee, leftHip, rightHip };

struct RecognizedPoint {
    double x = 0;
    double y = 0;
    float confidence = 0;

    bool operator==(const RecognizedPoint &) const = default;
};

// One person's pose: the joints that were located (a joint that is absent could not be looked up).
struct BodyPoseObservation {
    std::map<BodyJoint, RecognizedPoint> joints;

    bool operator==(const BodyPoseObservation &) const = default;
};

// The outcome of one request: the observations, or nothing when the request failed. A request that
// succeeds without results gives an empty list.
template <class T> using VisionResult = std::optional<std::vector<T>>;
