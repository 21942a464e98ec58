#include "platform/vision/HumanRectangles.h"

#include "platform/vision/CvImage.h"

#include <opencv2/objdetect.hpp>

#include <algorithm>
#include <cmath>

namespace {

// People are searched on a copy whose long side is at most this many pixels. The detector's window is
// 64 × 128; below this size pedestrians of a sixth of the frame's height lose most of their margin,
// above it the cost grows with no gain for whole bodies.
constexpr int searchLongSide = 960;

// Logistic mapping of the SVM margin (weight) to 0..1. Calibrated by hand on OpenCV's sample pedestrian
// and basketball frames (whole people scored margins from 0.79 to 4.0 at this search size) against
// people-free scenery and a close-up portrait, whose strongest false windows scored 0.61 and 0.70: a
// margin of 0.75 lands on the inspection's 0.6 cut, so those false windows stay below it.
constexpr double midpointWeight = 0.65;
constexpr double slope = 4.0;

const cv::HOGDescriptor &detector()
{
    static const cv::HOGDescriptor hog = [] {
        cv::HOGDescriptor d;
        d.setSVMDetector(cv::HOGDescriptor::getDefaultPeopleDetector());
        return d;
    }();
    return hog;
}

} // namespace

namespace HumanRectangles {

float confidenceFromWeight(double weight)
{
    if (!std::isfinite(weight))
        return 0;
    return float(1.0 / (1.0 + std::exp(-slope * (weight - midpointWeight))));
}

VisionResult<HumanObservation> detect(const QImage &image)
{
    if (image.isNull())
        return std::nullopt;
    try {
        const cv::Mat full = bgrMat(image);
        const cv::Mat small = shrunkToLongSide(full, searchLongSide);
        // No whole person fits a picture smaller than the detector's window; OpenCV's detector also
        // writes past its buffers on such pictures instead of returning nothing.
        const cv::Size window = detector().winSize;
        if (small.cols < window.width || small.rows < window.height)
            return std::vector<HumanObservation> {};
        std::vector<cv::Rect> found;
        std::vector<double> weights;
        detector().detectMultiScale(small, found, weights, 0, cv::Size(8, 8), cv::Size(16, 16), 1.05, 2.0);
        std::vector<HumanObservation> people;
        for (size_t i = 0; i < found.size(); ++i) {
            const cv::Rect r = found[i] & cv::Rect(0, 0, small.cols, small.rows);
            if (r.empty())
                continue;
            const double weight = i < weights.size() ? weights[i] : 0.0;
            people.push_back({ visionBoxFromPixels(r.x, r.y, r.width, r.height, small.cols, small.rows),
                confidenceFromWeight(weight) });
        }
        std::stable_sort(people.begin(), people.end(),
            [](const auto &a, const auto &b) { return a.confidence > b.confidence; });
        return people;
    } catch (const cv::Exception &) {
        return std::nullopt;
    }
}

} // namespace HumanRectangles
