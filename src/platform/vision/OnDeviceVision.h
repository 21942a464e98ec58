#pragma once

#include "platform/vision/BodyPose.h"
#include "platform/vision/FaceLandmarkDetector.h"
#include "platform/vision/Objects.h"
#include "platform/vision/VisionProvider.h"

#include <memory>

// The vision requests as this machine can serve them from the installed dlib and OpenCV models:
// - face landmarks: the given FaceLandmarkDetector (by default the standard dlib one), its last answer
//   remembered on each thread (RememberedFaceLandmarks);
// - body pose: the people are counted with the face landmarks and human rectangles, and the MoveNet
//   network at `poseModelPath` (BodyPose) is run for exactly one person (without either network the
//   request fails);
// - classification: the objects the detector at `objectModelPath` finds (Objects), as labels
//   (ObjectLabels): no scene, occasion or moment labels;
// - human rectangles: the persons among the same detections;
// - animals: the animals among them (one detection per picture serves all three requests);
// - saliency: SalientObjects.
// Models are loaded lazily, once per process, by the modules themselves.
//
// Thread contract: immutable after construction; every request may run on any thread at once.
class OnDeviceVision final : public VisionProvider {
public:
    explicit OnDeviceVision(std::shared_ptr<const FaceLandmarkDetector> faces = FaceLandmarks::makeDetector(),
        QString poseModelPath = BodyPose::defaultModelPath(),
        QString objectModelPath = Objects::defaultModelPath());

    std::optional<QList<FaceLandmarkObservation>> faceLandmarks(const QImage &image) const override;

    VisionResult<BodyPoseObservation> bodyPose(const QImage &image) const override;
    VisionResult<ClassificationObservation> classify(const QImage &image) const override;
    VisionResult<HumanObservation> humanRectangles(const QImage &image) const override;
    VisionResult<AnimalObservation> animals(const QImage &image) const override;
    VisionResult<SaliencyObservation> objectnessSaliency(const QImage &image) const override;
    VisionResult<SaliencyObservation> attentionSaliency(const QImage &image) const override;

private:
    std::shared_ptr<const FaceLandmarkDetector> faces_;
    QString poseModelPath_;
    QString objectModelPath_;
};
