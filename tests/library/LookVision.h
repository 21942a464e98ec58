#pragma once

#include "platform/vision/VisionProvider.h"

#include <atomic>

// The two requests the type look makes, answered with what the test set; the look makes no other
// request, so the others answer nothing. Counts the face requests.
struct LookVision final : VisionProvider {
    VisionResult<ClassificationObservation> labels = std::vector<ClassificationObservation> {};
    std::optional<QList<FaceLandmarkObservation>> faces = QList<FaceLandmarkObservation> {};
    mutable std::atomic<int> faceCalls = 0;

    VisionResult<ClassificationObservation> classify(const QImage &) const override { return labels; }
    std::optional<QList<FaceLandmarkObservation>> faceLandmarks(const QImage &) const override
    {
        ++faceCalls;
        return faces;
    }
    VisionResult<BodyPoseObservation> bodyPose(const QImage &) const override { return std::nullopt; }
    VisionResult<HumanObservation> humanRectangles(const QImage &) const override { return std::nullopt; }
    VisionResult<AnimalObservation> animals(const QImage &) const override { return std::nullopt; }
    VisionResult<SaliencyObservation> objectnessSaliency(const QImage &) const override
    {
        return std::nullopt;
    }
    VisionResult<SaliencyObservation> attentionSaliency(const QImage &) const override
    {
        return std::nullopt;
    }
};

// A face box (normalised, origin bottom left) given by its size and horizontal centre.
inline FaceLandmarkObservation faceCentredAt(double centreX, double w, double h)
{
    FaceLandmarkObservation face;
    face.x = centreX - w / 2;
    face.y = 0.5;
    face.w = w;
    face.h = h;
    face.confidence = 0.9f;
    return face;
}
