/*
 * Puts a one-answer memory per thread in front of another landmark detector, keyed by detector id
 * and picture key; all instances used on a thread share that single slot.
 */
#include "platform/vision/RememberedFaceLandmarks.h"

#include <atomic>

namespace {

// Ids are handed out from 1, so the zero in a fresh slot matches no detector.
std::atomic<quint64> lastId { 0 };

struct Remembered {
    quint64 detector = 0;
    qint64 picture = 0;
    std::optional<QList<FaceLandmarkObservation>> faces;
};

} // namespace

RememberedFaceLandmarks::RememberedFaceLandmarks(std::shared_ptr<const FaceLandmarkDetector> detector)
    : detector_(std::move(detector))
    , id_(++lastId)
{
}

std::optional<QList<FaceLandmarkObservation>> RememberedFaceLandmarks::detect(const QImage &image) const
{
    thread_local Remembered last;
    // Null images all share one cache key, so they go past the memory.
    if (image.isNull())
        return detector_->detect(image);
    if (last.detector != id_ || last.picture != image.cacheKey())
        last = { id_, image.cacheKey(), detector_->detect(image) };
    return last.faces;
}

double RememberedFaceLandmarks::calibratedEyeOpening(double opening) const
{
    return detector_->calibratedEyeOpening(opening);
}
