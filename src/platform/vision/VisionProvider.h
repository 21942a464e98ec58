#pragma once

#include "platform/vision/FaceLandmarkObservation.h"
#include "platform/vision/VisionObservations.h"

#include <QImage>
#include <QList>

#include <optional>

// The vision requests the photo inspection performs, one method per request. Each takes the upright
// decoded picture and gives its observations, or nothing when the request fails; a request that
// succeeds without results gives an empty list. Boxes and points are normalised 0..1 with the origin
// at the bottom left; confidences are 0..1.
//
// Thread contract: implementations are shared by all scan workers; every method is const and may be
// called from any thread at once.
class VisionProvider {
public:
    virtual ~VisionProvider() = default;

    // Face landmarks: the faces with their eye and inner-lip contours and head pose.
    virtual std::optional<QList<FaceLandmarkObservation>> faceLandmarks(const QImage &image) const = 0;
    // Human body pose: one observation per person, with the joints it located.
    virtual VisionResult<BodyPoseObservation> bodyPose(const QImage &image) const = 0;
    // Scene classification, in the classifier's order.
    virtual VisionResult<ClassificationObservation> classify(const QImage &image) const = 0;
    // Whole-body people (upper-body-only detection off).
    virtual VisionResult<HumanObservation> humanRectangles(const QImage &image) const = 0;
    // Recognised animals.
    virtual VisionResult<AnimalObservation> animals(const QImage &image) const = 0;
    // Objectness-based and attention-based saliency.
    virtual VisionResult<SaliencyObservation> objectnessSaliency(const QImage &image) const = 0;
    virtual VisionResult<SaliencyObservation> attentionSaliency(const QImage &image) const = 0;
};
