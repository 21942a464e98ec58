/*
 * Judges whether 68 landmark points form a plausible face inside a detection box, and converts the
 * eye and inner-lip points to box-relative contours. The plausibility test measures along axes
 * laid through the eyes, in units of the eye distance, so image scale and head roll drop out of
 * the proportions. The two entry points share no state, and each checks the point count and box
 * size before indexing or dividing.
 */
#include "platform/vision/FaceLandmarkShape.h"

#include <algorithm>
#include <cmath>

namespace {

QPointF mean(const QList<QPointF> &points, int first, int last)
{
    QPointF sum;
    for (int i = first; i <= last; ++i)
        sum += points[i];
    return sum / double(last - first + 1);
}

double dot(QPointF a, QPointF b)
{
    return a.x() * b.x() + a.y() * b.y();
}

// Both ends are inclusive. Subtracting y from the bottom edge flips the axis: in a box spanning y
// 100 to 300, a point at 250 becomes 0.25.
QList<QPointF> contour(const QList<QPointF> &points, int first, int last, const QRectF &box)
{
    QList<QPointF> out;
    out.reserve(last - first + 1);
    for (int i = first; i <= last; ++i)
        out.append(
            { (points[i].x() - box.left()) / box.width(), (box.bottom() - points[i].y()) / box.height() });
    return out;
}

} // namespace

namespace FaceLandmarkShape {

bool fitsFace(const QList<QPointF> &points, const QRectF &box)
{
    if (points.size() != pointCount || box.width() <= 0 || box.height() <= 0)
        return false;
    const QPointF leftEye = mean(points, 36, 41);
    const QPointF rightEye = mean(points, 42, 47);
    const QPointF eyeLine = rightEye - leftEye;
    const double eyeDistance = std::hypot(eyeLine.x(), eyeLine.y());
    if (eyeDistance < 1e-6)
        return false;
    // Axes of the face: across (image-left eye to image-right eye) and down (towards the chin).
    const QPointF across = eyeLine / eyeDistance;
    // A quarter turn of the unit vector: for level eyes (1, 0) gives (0, 1), which is downwards
    // because image y grows down.
    const QPointF down(-across.y(), across.x());
    const QPointF eyes = (leftEye + rightEye) / 2;
    const double nose = dot(points[30] - eyes, down) / eyeDistance;
    const double mouth = dot(mean(points, 48, 59) - eyes, down) / eyeDistance;
    const double chin = dot(points[8] - eyes, down) / eyeDistance;
    const double mouthWidth = dot(points[54] - points[48], across) / eyeDistance;
    // Written as a negated conjunction so that a NaN proportion is also rejected.
    if (!(nose > 0.2 && nose < 1.3 && mouth > nose && mouth < 1.9 && chin > mouth && chin < 2.8))
        return false;
    // The y of a unit vector is the sine of its slope, so the eye line may lean at most 0.8
    // radians, about 46 degrees.
    if (!(mouthWidth > 0.3 && mouthWidth < 1.6) || std::abs(across.y()) > std::sin(0.8))
        return false;
    // Eye distance against the box: the model's points span most of a true face's box.
    if (eyeDistance < 0.2 * box.width() || eyeDistance > 0.75 * box.width())
        return false;
    double minX = points[0].x(), maxX = minX, minY = points[0].y(), maxY = minY;
    for (const QPointF &p : points) {
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
    const QRectF extent(QPointF(minX, minY), QPointF(maxX, maxY));
    const QRectF common = extent.intersected(box);
    const double unionArea
        = extent.width() * extent.height() + box.width() * box.height() - common.width() * common.height();
    // Intersection over union: an 80 × 60 extent inside a 100 × 100 box gives 0.48 and passes; 80
    // × 40 gives 0.32 and fails.
    return unionArea > 0 && common.width() * common.height() / unionArea >= 0.4;
}

FaceLandmarkRegions regions(const QList<QPointF> &points, const QRectF &box)
{
    if (points.size() != pointCount || box.width() <= 0 || box.height() <= 0)
        return {};
    return { contour(points, 36, 41, box), contour(points, 42, 47, box), contour(points, 60, 67, box) };
}

} // namespace FaceLandmarkShape
