/*
 * Wraps OpenCV's multi-scale cascade search so that callers work in the original picture's pixels.
 * `find` resizes the picture, searches it and divides the hits by the scale; `confirms` runs the
 * same search on a clipped patch around one box and compares centres. A failed search is absent
 * from `find` but a plain no from `confirms`.
 */
#include "platform/vision/FaceLandmarkCascade.h"

#include "platform/vision/CascadeModel.h"

#include <QFileInfo>

#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

namespace FaceLandmarkCascade {

std::optional<std::vector<cv::Rect2d>> find(const cv::Mat &grey, double scale, double minWidth,
    double maxWidth, int minNeighbours, double step, const QString &path)
{
    cv::CascadeClassifier *cascade = CascadeModel::forThisThread(path);
    if (!cascade)
        return std::nullopt;
    std::vector<cv::Rect2d> out;
    // Tested after the cascade, so an unloadable file is reported as absent even for an empty
    // picture.
    if (grey.empty())
        return out;
    cv::Mat scaled = grey;
    if (scale != 1.0)
        cv::resize(grey, scaled, cv::Size(), scale, scale, scale < 1.0 ? cv::INTER_AREA : cv::INTER_LINEAR);
    // Window limits apply to the resized picture: 40 to 80 px at scale 0.6 become 24 to 48.
    const int minSide = std::max(1, int(minWidth * scale));
    const int maxSide = std::max(minSide, int(maxWidth * scale + 0.5));
    std::vector<cv::Rect> found;
    try {
        cascade->detectMultiScale(
            scaled, found, step, minNeighbours, 0, cv::Size(minSide, minSide), cv::Size(maxSide, maxSide));
    } catch (const cv::Exception &) {
        return std::nullopt;
    }
    for (const cv::Rect &r : found)
        out.emplace_back(r.x / scale, r.y / scale, r.width / scale, r.height / scale);
    return out;
}

bool confirms(const cv::Mat &grey, const cv::Rect2d &box, const QString &path)
{
    const double margin = 0.3 * box.width;
    const cv::Rect region = cv::Rect(cv::Rect2d(box.x - margin, box.y - margin, box.width + 2 * margin,
                                box.height + 2 * margin))
        & cv::Rect(0, 0, grey.cols, grey.rows);
    // A zero-width box also ends here, before the division by its width.
    if (region.empty())
        return false;
    // The cascade's own window is 20 px; look at the face at about 60 px.
    const double scale = std::clamp(60.0 / box.width, 0.25, 2.0);
    const auto found = find(grey(region), scale, 0.6 * box.width, 1.5 * box.width, 2, fineStep, path);
    if (!found)
        return false;
    // Hits are relative to the clipped region, whose middle can differ from the box's: x 10, width
    // 100 gives region 0 to 140, but centre 60.
    const cv::Point2d centre(box.x + box.width / 2 - region.x, box.y + box.height / 2 - region.y);
    for (const cv::Rect2d &r : *found) {
        const cv::Point2d c(r.x + r.width / 2, r.y + r.height / 2);
        if (std::abs(c.x - centre.x) < 0.3 * box.width && std::abs(c.y - centre.y) < 0.3 * box.height)
            return true;
    }
    return false;
}

std::optional<QString> check(const QString &path)
{
    if (!QFileInfo::exists(path))
        return QStringLiteral("找不到人脸检测级联文件：%1").arg(path);
    if (!CascadeModel::load(path).model)
        return QStringLiteral("无法读取人脸检测级联文件：%1").arg(path);
    return std::nullopt;
}

} // namespace FaceLandmarkCascade
