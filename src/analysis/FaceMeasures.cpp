/*
 * Measures eye glare, contour opening and sharpness from normalised boxes and points. The image
 * measures share one path: the box becomes a pixel crop with y flipped to a top-left origin, a
 * crop that is too small is refused, and FaceCrop::grey draws the rest at a fixed size. The pixel
 * counts and loop bounds that follow hold for that size only. landmarkOpening needs no image.
 */
#include "analysis/FaceMeasures.h"

#include "analysis/FaceCrop.h"
#include "model/PixelCrop.h"

#include <algorithm>
#include <cmath>

namespace {

// Glare test of one eye; absent when the eye cannot be examined.
std::optional<bool> eyeGlare(
    const QImage &image, const FaceLandmarkObservation &face, const QList<QPointF> &eye)
{
    if (eye.isEmpty())
        return std::nullopt;
    double minX = eye.first().x(), maxX = minX, minY = eye.first().y(), maxY = minY;
    for (const QPointF &p : eye) {
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
    if (!(maxX - minX > 0.08))
        return std::nullopt;
    // The floor keeps a margin around a nearly flat contour: with a height of 0.02, e is 0.065 and
    // the crop is 0.02 + 0.88 * 0.065 = 0.0772 of the face's height.
    const double e = std::max(0.065, maxY - minY);
    const double width = image.width(), height = image.height();
    const QRect crop = pixelRect((face.x + face.w * (minX - 0.02)) * width,
        ((1 - face.y) - face.h * (maxY + 0.44 * e)) * height, face.w * ((maxX - minX) + 0.04) * width,
        face.h * ((maxY - minY) + 0.88 * e) * height, image.size());
    if (crop.width() < 16 || crop.height() < 7)
        return std::nullopt;
    const auto grey = FaceCrop::grey(image, crop, QSize(24, 12));
    if (!grey)
        return std::nullopt;
    int bright = 0, dark = 0;
    for (int y = 2; y <= 9; ++y) {
        const uchar *row = grey->constScanLine(y);
        for (int x = 5; x <= 18; ++x) {
            bright += row[x] >= 246;
            dark += row[x] <= 150;
        }
    }
    return bright > 27 && dark > 14;
}

} // namespace

namespace Intake {

std::optional<double> landmarkOpening(const QList<QPointF> &points, double aspect)
{
    if (points.size() < 4)
        return std::nullopt;
    QPointF left = points.first(), right = points.first();
    for (const QPointF &p : points) {
        if (p.x() < left.x())
            left = p;
        if (p.x() > right.x())
            right = p;
    }
    const double vx = (right.x() - left.x()) * aspect;
    const double vy = right.y() - left.y();
    const double n = std::sqrt(vx * vx + vy * vy);
    // Also refuses a NaN length, and keeps the divisions by n away from zero.
    if (!(n > 0.06))
        return std::nullopt;
    double lowest = 0, highest = 0;
    for (qsizetype i = 0; i < points.size(); ++i) {
        const QPointF &p = points[i];
        // The cross product over n is the signed distance from the axis, so points on opposite
        // sides widen the spread. An axis of length 1 with points at -0.1 and 0.2 opens by 0.3.
        const double d = (vx * (p.y() - left.y()) - (p.x() - left.x()) * aspect * vy) / n;
        lowest = i == 0 ? d : std::min(lowest, d);
        highest = i == 0 ? d : std::max(highest, d);
    }
    const double opening = (highest - lowest) / n;
    return std::isfinite(opening) ? std::optional(opening) : std::nullopt;
}

std::optional<double> measureAnimalDetail(const QImage &image, const VisionBox &box)
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return std::nullopt;
    const double width = image.width(), height = image.height();
    // Taking 0.08 off each side leaves 0.84 of the box; neither side is asked for at less than
    // 0.02 of the image.
    const QRect crop
        = pixelRect((box.x + 0.08 * box.w) * width, ((1 - (box.y + box.h)) + 0.08 * box.h) * height,
            std::max(0.84 * box.w, 0.02) * width, std::max(0.84 * box.h, 0.02) * height, image.size());
    if (crop.width() < 20 || crop.height() < 20)
        return std::nullopt;
    const auto grey = FaceCrop::grey(image, crop, QSize(96, 96));
    if (!grey)
        return std::nullopt;
    // A margin of 4 leaves 88 * 88 = 7744 pixels, and 92 % of them is 7124 rounded down. Change
    // the bitmap size or the margin and this count must follow.
    return double(FaceCrop::laplacianPercentile(*grey, 4, 7124));
}

} // namespace Intake

namespace FaceMeasures {

bool eyeGlare(const QImage &image, const FaceLandmarkObservation &face)
{
    if (!face.landmarks)
        return false;
    for (const auto &eye : { face.landmarks->leftEye, face.landmarks->rightEye }) {
        // The leading :: reaches the file-local test of one eye, which this function's own name
        // would otherwise hide.
        if (eye && ::eyeGlare(image, face, *eye).value_or(false))
            return true;
    }
    return false;
}

std::optional<Patch> patch(const QImage &image, const VisionBox &box)
{
    const double width = image.width(), height = image.height();
    // The box's top edge lies at (1 - y) - h, so subtracting only 0.88 h starts the crop 0.12 h
    // below it.
    const QRect crop = pixelRect((box.x + 0.1 * box.w) * width, ((1 - box.y) - 0.88 * box.h) * height,
        0.8 * box.w * width, 0.66 * box.h * height, image.size());
    if (crop.width() < 42 || crop.height() < 32)
        return std::nullopt;
    const auto grey = FaceCrop::grey(image, crop, QSize(64, 64));
    if (!grey)
        return std::nullopt;
    Patch out;
    // Here 56 * 56 = 3136 pixels count, and 94 % of them is 2947 rounded down.
    out.detail = FaceCrop::laplacianPercentile(*grey, 4, 2947);
    // Eight rows of eight pairs fill the 64 bits exactly. A bit is set when the pixel 7 to the
    // right is darker, so equal pixels give 0; the last pair compares columns 49 and 56.
    for (int y = 4; y <= 60; y += 8) {
        const uchar *row = grey->constScanLine(y);
        for (int x = 0; x < 56; x += 7)
            out.appearance = (out.appearance << 1) | (row[x + 7] < row[x] ? 1u : 0u);
    }
    return out;
}

} // namespace FaceMeasures
