#include "platform/vision/OnDeviceVision.h"

#include "platform/vision/BodyPoseFrame.h"
#include "platform/vision/CatFaces.h"
#include "platform/vision/HumanRectangles.h"
#include "platform/vision/RememberedFaceLandmarks.h"
#include "platform/vision/SalientObjects.h"

OnDeviceVision::OnDeviceVision(std::shared_ptr<const FaceLandmarkDetector> faces,
    std::shared_ptr<const SceneClassifier> classifier, QString poseModelPath)
    : faces_(faces ? std::make_shared<RememberedFaceLandmarks>(std::move(faces)) : nullptr)
    , classifier_(std::move(classifier))
    , poseModelPath_(std::move(poseModelPath))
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
    // The network sees one person only, so the people are counted first (the inspection has just asked
    // for the same picture's faces, which are remembered); without the network nothing else runs.
    if (image.isNull() || BodyPose::checkModel(poseModelPath_))
        return std::nullopt;
    const auto faces = faceLandmarks(image);
    const auto people = humanRectangles(image);
    if (!faces || !people)
        return std::nullopt;
    return BodyPose::observe(image, BodyPoseFrame::people(*faces, *people, image.size()), poseModelPath_);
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
