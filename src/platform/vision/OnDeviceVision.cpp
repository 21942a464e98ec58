#include "platform/vision/OnDeviceVision.h"

#include "platform/vision/BodyPoseFrame.h"
#include "platform/vision/ObjectLabels.h"
#include "platform/vision/RememberedFaceLandmarks.h"
#include "platform/vision/SalientObjects.h"

namespace {

// Every request is the edge of dlib, OpenCV and the allocator: whatever they throw makes the request
// fail, as the inspection expects of a request, instead of leaving the scan worker.
template <class Request> auto failingOnThrow(Request request) -> decltype(request())
{
    try {
        return request();
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace

OnDeviceVision::OnDeviceVision(
    std::shared_ptr<const FaceLandmarkDetector> faces, QString poseModelPath, QString objectModelPath)
    : faces_(faces ? std::make_shared<RememberedFaceLandmarks>(std::move(faces)) : nullptr)
    , poseModelPath_(std::move(poseModelPath))
    , objectModelPath_(std::move(objectModelPath))
{
}

std::optional<QList<FaceLandmarkObservation>> OnDeviceVision::faceLandmarks(const QImage &image) const
{
    if (!faces_)
        return std::nullopt;
    return failingOnThrow([&] { return faces_->detect(image); });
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
    return failingOnThrow([&] {
        return BodyPose::observe(image, BodyPoseFrame::people(*faces, *people, image.size()), poseModelPath_);
    });
}

VisionResult<ClassificationObservation> OnDeviceVision::classify(const QImage &image) const
{
    return failingOnThrow([&]() -> VisionResult<ClassificationObservation> {
        const auto objects = Objects::detect(image, objectModelPath_);
        if (!objects)
            return std::nullopt;
        return ObjectLabels::classification(*objects);
    });
}

VisionResult<HumanObservation> OnDeviceVision::humanRectangles(const QImage &image) const
{
    return failingOnThrow([&]() -> VisionResult<HumanObservation> {
        const auto objects = Objects::detect(image, objectModelPath_);
        if (!objects)
            return std::nullopt;
        return ObjectLabels::humans(*objects);
    });
}

VisionResult<AnimalObservation> OnDeviceVision::animals(const QImage &image) const
{
    return failingOnThrow([&]() -> VisionResult<AnimalObservation> {
        const auto objects = Objects::detect(image, objectModelPath_);
        if (!objects)
            return std::nullopt;
        return ObjectLabels::animals(*objects);
    });
}

VisionResult<SaliencyObservation> OnDeviceVision::objectnessSaliency(const QImage &image) const
{
    return failingOnThrow([&] { return SalientObjects::objectness(image); });
}

VisionResult<SaliencyObservation> OnDeviceVision::attentionSaliency(const QImage &image) const
{
    return failingOnThrow([&] { return SalientObjects::attention(image); });
}
