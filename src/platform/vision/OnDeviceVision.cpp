#include "platform/vision/OnDeviceVision.h"

#include "platform/vision/CatFaces.h"
#include "platform/vision/HumanRectangles.h"
#include "platform/vision/SalientObjects.h"

OnDeviceVision::OnDeviceVision(
    std::shared_ptr<const FaceLandmarkDetector> faces, std::shared_ptr<const SceneClassifier> classifier)
    : faces_(std::move(faces))
    , classifier_(std::move(classifier))
{
}

std::optional<QList<FaceLandmarkObservation>> OnDeviceVision::faceLandmarks(const QImage &image) const
{
    if (!faces_)
        return std::nullopt;
    return faces_->detect(image);
}

VisionResult<BodyPoseObservation> OnDeviceVision::bodyPose(const QImage &image) const
{
    // No joint model ships on this platform; a pose guessed from a person box would place ankles and
    // hips too loosely for the framing rules, so no observation is given.
    return std::vector<BodyPoseObservation> {};
}

VisionResult<ClassificationObservation> OnDeviceVision::classify(const QImage &image) const
{
    return classifier_ ? classifier_->classify(image) : std::vector<ClassificationObservation> {};
}

VisionResult<HumanObservation> OnDeviceVision::humanRectangles(const QImage &image) const
{
    return HumanRectangles::detect(image);
}

VisionResult<AnimalObservation> OnDeviceVision::animals(const QImage &image) const
{
    return CatFaces::detect(image);
}

VisionResult<SaliencyObservation> OnDeviceVision::objectnessSaliency(const QImage &image) const
{
    return SalientObjects::objectness(image);
}

VisionResult<SaliencyObservation> OnDeviceVision::attentionSaliency(const QImage &image) const
{
    return SalientObjects::attention(image);
}
