#include "platform/vision/FaceLandmarkPose.h"

#include <opencv2/calib3d.hpp>
#include <opencv2/core.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace FaceLandmarkPose {

std::optional<Angles> estimate(const QList<QPointF> &points, double focalLength)
{
    if (points.size() != 68 || !(focalLength > 0))
        return std::nullopt;
    // A generic adult face in camera axes (x right, y down, z away from the camera), arbitrary units.
    // The eye corners sit about 0.9 of their half distance behind the nose tip, as on an adult face; the
    // shallower generic model often used (0.6) read small turns about twice as large on our fixtures.
    static const std::array<cv::Point3d, 6> model = { {
        { 0, 0, 0 }, // nose tip (30)
        { 0, 330, 100 }, // chin (8)
        { -225, -170, 200 }, // outer corner of the image-left eye (36)
        { 225, -170, 200 }, // outer corner of the image-right eye (45)
        { -150, 150, 185 }, // image-left mouth corner (48)
        { 150, 150, 185 }, // image-right mouth corner (54)
    } };
    static constexpr std::array<int, 6> indices = { 30, 8, 36, 45, 48, 54 };
    // The camera looks straight at the face: its axis passes through the centre of the fitted points,
    // so a face at the edge of a wide frame reads as frontal when it faces the lens plane.
    std::vector<cv::Point2d> image;
    cv::Point2d centre;
    for (int i : indices) {
        image.emplace_back(points[i].x(), points[i].y());
        centre += image.back();
    }
    centre /= double(indices.size());
    const cv::Matx33d camera(focalLength, 0, centre.x, 0, focalLength, centre.y, 0, 0, 1);
    cv::Mat rvec, tvec;
    try {
        if (!cv::solvePnP(std::vector<cv::Point3d>(model.begin(), model.end()), image, camera, cv::noArray(),
                rvec, tvec, false, cv::SOLVEPNP_ITERATIVE))
            return std::nullopt;
        cv::Matx33d r;
        cv::Rodrigues(rvec, r);
        // R = Rz(roll) * Ry(yaw) * Rx(pitch).
        const double yaw = std::asin(std::clamp(-r(2, 0), -1.0, 1.0));
        const double pitch = std::atan2(r(2, 1), r(2, 2));
        if (!std::isfinite(yaw) || !std::isfinite(pitch))
            return std::nullopt;
        return Angles { yaw, pitch };
    } catch (const cv::Exception &) {
        return std::nullopt;
    }
}

} // namespace FaceLandmarkPose
