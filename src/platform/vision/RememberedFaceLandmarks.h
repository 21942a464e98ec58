#pragma once

#include "platform/vision/FaceLandmarkDetector.h"

#include <memory>

// A face-landmark detector that remembers its last answer on each thread: the photo inspection asks for
// a picture's faces, and the body-pose request then counts the same picture's people, so the second
// detection would repeat the first. A picture is the same while its QImage::cacheKey is (it changes
// whenever the pixels may have changed).
//
// Thread contract: detect() may be called from many threads at once; each thread remembers one
// answer per detector.
class RememberedFaceLandmarks final : public FaceLandmarkDetector {
public:
    explicit RememberedFaceLandmarks(std::shared_ptr<const FaceLandmarkDetector> detector);

    std::optional<QList<FaceLandmarkObservation>> detect(const QImage &image) const override;
    double calibratedEyeOpening(double opening) const override;

private:
    std::shared_ptr<const FaceLandmarkDetector> detector_;
    quint64 id_; // tells this detector's answers from another's in a thread's memory
};
