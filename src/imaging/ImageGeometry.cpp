/*
 * Computes reduced sizes, scales bitmaps down to them and turns stored bitmaps upright by
 * combining mirrorings with clockwise quarter turns.
 */
#include "imaging/ImageGeometry.h"

#include <QTransform>

#include <cmath>

QSize fitLongSide(QSize size, int maxLongSide)
{
    const int longest = longSide(size);
    if (longest <= maxLongSide || longest <= 0)
        return size;
    const double factor = double(maxLongSide) / longest;
    // With a limit of 1000, 4000 x 3000 has factor 0.25 and becomes 1000 x 750. With a limit of
    // 100, 5000 x 2 would round to a height of 0, so it is raised to 1.
    const auto shortSide = [&](int side) { return qMax(1, int(std::lround(side * factor))); };
    if (size.width() >= size.height())
        return { maxLongSide, shortSide(size.height()) };
    return { shortSide(size.width()), maxLongSide };
}

QImage shrinkToFit(const QImage &image, int maxLongSide)
{
    const QSize target = fitLongSide(image.size(), maxLongSide);
    if (target == image.size())
        return image;
    return image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage applyOrientation(const QImage &stored, int orientation)
{
    const auto turned
        = [&](const QImage &image, int degrees) { return image.transformed(QTransform().rotate(degrees)); };
    switch (orientation) {
    case 2:
        return stored.mirrored(true, false);
    case 3:
        return stored.mirrored(true, true);
    case 4:
        return stored.mirrored(false, true);
    case 5:
        // The flip must precede the turn: together they move pixel (x, y) to (y, x), while the
        // opposite order would give orientation 7.
        return turned(stored.mirrored(false, true), 90);
    case 6:
        return turned(stored, 90);
    case 7:
        return turned(stored.mirrored(true, false), 90);
    case 8:
        return turned(stored, 270);
    default:
        return stored;
    }
}
