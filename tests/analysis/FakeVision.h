/*
 * Stands in for the real vision requests in tests: each override ignores the image it is given and
 * hands back a copy of the matching result member. A test fills those members first, passes the
 * object to the code under test, then reads the counters to see which requests were made. The two
 * free functions at the end build observations to put into the members.
 */
#pragma once

#include "platform/vision/VisionProvider.h"

#include <atomic>

// A vision provider whose every request gives what the test set, counting the calls.
struct FakeVision final : VisionProvider {
    // The defaults are engaged but empty, which means the request worked and found nothing. A test
    // that wants a request without a result must set the member to std::nullopt itself.
    std::optional<QList<FaceLandmarkObservation>> faces = QList<FaceLandmarkObservation> {};
    VisionResult<BodyPoseObservation> poses = std::vector<BodyPoseObservation> {};
    VisionResult<ClassificationObservation> labels = std::vector<ClassificationObservation> {};
    VisionResult<HumanObservation> people = std::vector<HumanObservation> {};
    VisionResult<AnimalObservation> recognised = std::vector<AnimalObservation> {};
    VisionResult<SaliencyObservation> objectness = std::vector<SaliencyObservation> {};
    VisionResult<SaliencyObservation> attention = std::vector<SaliencyObservation> {};

    // Mutable because the overrides are const, and atomic so that calls from several threads are
    // all counted. The result members have no such protection, so set them before other threads
    // use the object.
    mutable std::atomic<int> poseCalls = 0;
    mutable std::atomic<int> peopleCalls = 0;
    mutable std::atomic<int> animalCalls = 0;
    mutable std::atomic<int> objectnessCalls = 0;
    mutable std::atomic<int> attentionCalls = 0;

    std::optional<QList<FaceLandmarkObservation>> faceLandmarks(const QImage &) const override
    {
        return faces;
    }
    VisionResult<BodyPoseObservation> bodyPose(const QImage &) const override
    {
        ++poseCalls;
        return poses;
    }
    // Neither this request nor faceLandmarks keeps a counter.
    VisionResult<ClassificationObservation> classify(const QImage &) const override { return labels; }
    VisionResult<HumanObservation> humanRectangles(const QImage &) const override
    {
        ++peopleCalls;
        return people;
    }
    VisionResult<AnimalObservation> animals(const QImage &) const override
    {
        ++animalCalls;
        return recognised;
    }
    VisionResult<SaliencyObservation> objectnessSaliency(const QImage &) const override
    {
        ++objectnessCalls;
        return objectness;
    }
    VisionResult<SaliencyObservation> attentionSaliency(const QImage &) const override
    {
        ++attentionCalls;
        return attention;
    }
};

// One face box (normalised, lower-left origin) as the landmark layer reports it.
inline FaceLandmarkObservation faceAt(double x, double y, double w, double h, std::optional<double> yaw = 0.0)
{
    FaceLandmarkObservation face;
    face.x = x;
    face.y = y;
    face.w = w;
    face.h = h;
    face.confidence = 0.9f;
    // Pass std::nullopt for a face whose yaw was not measured; leaving the argument out gives 0.0,
    // a frontal face.
    face.yaw = yaw;
    face.pitch = 0.0;
    return face;
}

inline SaliencyObservation salient(std::vector<VisionBox> boxes)
{
    return { std::move(boxes) };
}
