#pragma once

#include <QString>

#include <opencv2/core/mat.hpp>
#include <opencv2/core/types.hpp>

#include <optional>
#include <vector>

// A second, cheap face finder beside the HOG detector of the face-landmark layer: OpenCV's Haar
// frontal-face cascade (opencv-data). It proposes where small faces may be and confirms weak HOG
// detections.
//
// Rectangles are image pixels, top-left origin. Thread contract: every function may be called from
// many threads at once; the cascade file is loaded once per process (CascadeModel), a failure included.
namespace FaceLandmarkCascade {

inline constexpr char defaultPath[] = "/usr/share/opencv4/haarcascades/haarcascade_frontalface_alt2.xml";

// The ratio between the window sizes the cascade tries, for a thorough search.
inline constexpr double fineStep = 1.15;

// Faces about `minWidth` to `maxWidth` px wide in `grey` (8-bit, one channel), searched at
// `scale` of the image's size with windows `step` times apart. Absent when the cascade file cannot be
// loaded.
std::optional<std::vector<cv::Rect2d>> find(const cv::Mat &grey, double scale, double minWidth,
    double maxWidth, int minNeighbours, double step = fineStep, const QString &path = defaultPath);

// Whether the cascade sees a face of about the size of `box` centred inside it.
bool confirms(const cv::Mat &grey, const cv::Rect2d &box, const QString &path = defaultPath);

// A finished message naming the cascade file when it is missing or unreadable.
std::optional<QString> check(const QString &path = defaultPath);

} // namespace FaceLandmarkCascade
