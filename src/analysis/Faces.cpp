/*
 * Turns each landmark observation of one image into a Face and fills in the derived measures where
 * the face has enough pixels for them. A failed request stays distinct from an empty result: the
 * first gives no list, the second an empty one. The width, confidence and yaw limits are checked
 * face by face, so one list can mix fully measured faces with bare boxes. The final sort makes the
 * order follow the boxes instead of the detector.
 */
#include "analysis/Faces.h"

#include "analysis/FaceMeasures.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

// Eye measures need a face at least this wide in the analysed image (pixels).
constexpr double eyeMeasureWidth = 48;
// Mouth and glare need this width and a head turned less than `frontalYaw` (radians).
constexpr double mouthMeasureWidth = 100;
constexpr double frontalYaw = 0.36;
// Both eyes below this opening give the closed-eyes hint.
constexpr double closedHintOpening = 0.14;
// The two eyes' openings must agree within this to give a mean opening.
constexpr double eyeAgreement = 0.06;
constexpr float confidentDetection = 0.7f;

Face faceOf(const FaceLandmarkObservation &o, const QImage &image, const FaceLandmarkDetector &detector)
{
    const double width = image.width(), height = image.height();
    Face face;
    face.x = o.x;
    face.y = o.y;
    face.w = o.w;
    face.h = o.h;
    const double pixelWidth = o.w * width;
    // Width over height of the box in pixels; the one-pixel floor keeps a zero height from
    // dividing by zero. A 0.2 by 0.2 box in a 1280 x 960 image gives 256 / 192 = 1.33.
    const double aspect = pixelWidth / std::max(height * o.h, 1.0);
    const auto opening = [&](const std::optional<QList<QPointF>> &contour) -> std::optional<double> {
        return contour ? Intake::landmarkOpening(*contour, aspect) : std::nullopt;
    };
    const auto eyeOpening = [&](const std::optional<QList<QPointF>> &contour) -> std::optional<double> {
        const auto raw = opening(contour);
        return raw ? std::optional(detector.calibratedEyeOpening(*raw)) : std::nullopt;
    };
    const auto left = o.landmarks ? eyeOpening(o.landmarks->leftEye) : std::nullopt;
    const auto right = o.landmarks ? eyeOpening(o.landmarks->rightEye) : std::nullopt;
    const bool bothEyes = left && right;
    // Unlike the mean opening below, the hint asks for no minimum detection confidence. Openings
    // 0.05 and 0.13 set it, 0.05 and 0.14 do not.
    face.eyeHint = bothEyes && *left < closedHintOpening && *right < closedHintOpening
        && pixelWidth >= eyeMeasureWidth;
    // Openings 0.20 and 0.24 give 0.22; 0.20 and 0.30 disagree too much and leave the value unset.
    if (o.confidence >= confidentDetection && pixelWidth >= eyeMeasureWidth && bothEyes
        && std::abs(*left - *right) < eyeAgreement)
        face.eyeOpenness = (*left + *right) / 2;
    face.yaw = o.yaw;
    face.pitch = o.pitch;
    // A missing yaw counts as frontal.
    if (pixelWidth >= mouthMeasureWidth && (!o.yaw || std::abs(*o.yaw) < frontalYaw) && o.landmarks) {
        face.mouthOpening = opening(o.landmarks->innerLips);
        face.eyeObstruction = FaceMeasures::eyeGlare(image, o);
    }
    if (const auto patch = FaceMeasures::patch(image, VisionBox { o.x, o.y, o.w, o.h })) {
        face.appearance = patch->appearance;
        face.detail = patch->detail;
    }
    return face;
}

} // namespace

namespace Intake {

std::optional<QList<Face>> detectFaces(const QImage &image, const FaceLandmarkDetector &detector)
{
    const auto observations = detector.detect(image);
    if (!observations)
        return std::nullopt;
    QList<Face> faces;
    faces.reserve(observations->size());
    for (const FaceLandmarkObservation &o : *observations)
        faces.append(faceOf(o, image, detector));
    // Faces with identical boxes keep the detector's order.
    std::stable_sort(faces.begin(), faces.end(), [](const Face &a, const Face &b) {
        return std::tie(a.x, a.y, a.w, a.h) < std::tie(b.x, b.y, b.w, b.h);
    });
    return faces;
}

std::optional<QList<Face>> detectFaces(const QImage &image)
{
    return detectFaces(image, FaceLandmarks::standardDetector());
}

} // namespace Intake
