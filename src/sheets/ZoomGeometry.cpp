/*
 * Computes where a photo, its overview map and its magnifier lie, and converts wheel, pinch and
 * drag amounts into scales, pans and page steps. No function keeps state; layout() chains the
 * canvas steps, each feeding the next: displayed size, pan limit, clamped offset, image rectangle.
 * Empty images produce infinite or NaN ratios, and many comparisons are written so that NaN falls
 * into the chosen branch, so reversing one can change the result.
 */
#include "sheets/ZoomGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

// 0 where the value is not a finite number.
double finiteOrZero(double value)
{
    return std::isfinite(value) ? value : 0;
}

// `value` limited to ±limit; NaN gives 0.
double clampSymmetric(double value, double limit)
{
    // Tested first because std::clamp would pass NaN through. The limit must not be negative,
    // which panLimit() ensures.
    if (std::isnan(value))
        return 0;
    return std::clamp(value, -limit, limit);
}

// At least `floor`, NaN included.
double atLeast(double value, double floor)
{
    // The order matters: a comparison with NaN is false and yields the floor, whereas
    // std::max(value, floor) would return the NaN.
    return value >= floor ? value : floor;
}

// `value` within 0…1; negative and NaN give 0.
double unitClamp(double value)
{
    return value > 0 ? std::min(value, 1.0) : 0;
}

} // namespace

namespace ZoomGeometry {

// The smaller ratio wins so that both sides fit: 4000 × 2000 in 800 × 600 gives 0.3 by height and
// 0.2 by width, so 0.2 and a picture of 800 × 400.
double fitFactor(QSizeF viewport, QSizeF image)
{
    const double heightRatio = viewport.height() / image.height();
    const double widthRatio = viewport.width() / image.width();
    return heightRatio < widthRatio ? heightRatio : widthRatio;
}

QSizeF displayedSize(QSizeF viewport, QSizeF image, double scale)
{
    const double factor = fitFactor(viewport, image) * scale;
    // A 0 × 0 image has an infinite factor, and infinity times 0 is NaN, which becomes 0 here.
    return { finiteOrZero(factor * image.width()), finiteOrZero(factor * image.height()) };
}

QSizeF panLimit(QSizeF displayed, QSizeF viewport)
{
    const auto limit = [](double d, double v) {
        // Half the overhang: a picture 1600 wide in a viewport of 800 may move 400 either way
        // before its edge comes into view.
        const double half = (d - v) / 2;
        return half > 0 ? half : 0; // NaN falls to 0
    };
    return { limit(displayed.width(), viewport.width()), limit(displayed.height(), viewport.height()) };
}

QPointF clampOffset(QPointF offset, QSizeF limit)
{
    return { clampSymmetric(offset.x(), limit.width()), clampSymmetric(offset.y(), limit.height()) };
}

QRectF imageRect(QSizeF viewport, QSizeF displayed, QPointF offset)
{
    const QPointF origin((viewport.width() - displayed.width()) / 2 + offset.x(),
        (viewport.height() - displayed.height()) / 2 + offset.y());
    // The minimum side keeps the magnifier's divisions by this rectangle's sides away from zero;
    // the origin still uses the unraised size.
    return { origin, QSizeF(atLeast(displayed.width(), 1), atLeast(displayed.height(), 1)) };
}

Layout layout(QSizeF viewport, QSizeF image, double scale, QPointF pan, QPointF panDrag)
{
    Layout result;
    result.viewport = viewport;
    result.displayed = displayedSize(viewport, image, scale);
    result.limit = panLimit(result.displayed, viewport);
    // Pan and live drag are added before clamping, so a drag cannot carry the picture past its
    // limit.
    result.offset = clampOffset(pan + panDrag, result.limit);
    result.imageRect = imageRect(viewport, result.displayed, result.offset);
    return result;
}

QPointF reclampedPan(QPointF pan, QSizeF viewport, QSizeF image, double newScale)
{
    return clampOffset(pan, panLimit(displayedSize(viewport, image, newScale), viewport));
}

// Flips the vertical axis: y = 0.6 and h = 0.2 leave 0.2 above the box, so on a picture 500 tall
// it starts 100 below the top.
QRectF faceBox(QRectF normalised, QRectF drawn)
{
    return { drawn.left() + normalised.x() * drawn.width(),
        drawn.top() + (1 - normalised.y() - normalised.height()) * drawn.height(),
        normalised.width() * drawn.width(), normalised.height() * drawn.height() };
}

double clampScale(double scale)
{
    if (std::isnan(scale))
        return minimumScale;
    return std::clamp(scale, minimumScale, maximumScale);
}

std::optional<double> wheelScale(double scale, double dy, bool precise)
{
    if (dy == 0)
        return std::nullopt;
    if (!std::isfinite(dy))
        return scale;
    const double k = precise ? preciseWheelDivisor : stepWheelDivisor;
    // The exponential makes equal deltas equal ratios, so scrolling back undoes a zoom unless a
    // limit cut it short. A precise delta of 90 multiplies by e^0.5, about 1.65.
    return clampScale(scale * std::exp(dy / k));
}

double pinchScale(double scale, double factor)
{
    if (!std::isfinite(factor) || factor <= 0)
        return scale;
    return clampScale(scale * factor);
}

int pageStep(double tx)
{
    return tx < 0 ? +1 : -1;
}

std::optional<double> pageBand(QPointF t, bool neighbourThatWay)
{
    // Written as a negation so that NaN also gives none, as does an exact diagonal. A sideways
    // travel of 100 gives a band of 55, and the cap of 110 is reached at 200.
    if (!(std::abs(t.x()) > std::abs(t.y())) || !neighbourThatWay)
        return std::nullopt;
    return std::clamp(t.x() * pageBandFactor, -pageBandLimit, pageBandLimit);
}

std::optional<int> pageTurn(QPointF t)
{
    const double across = std::abs(t.x());
    // A travel of (60, 40) turns, since 60 exceeds 1.25 × 40 = 50; (60, 50) does not, since that
    // needs more than 62.5.
    if (across >= pageTurnDistance && across > pageTurnSlope * std::abs(t.y()))
        return pageStep(t.x());
    return std::nullopt;
}

QSizeF thumbnailSize(QSizeF image)
{
    const double k = fitFactor(navigatorBox, image);
    return { finiteOrZero(k * image.width()), finiteOrZero(k * image.height()) };
}

// With a thumbnail 120 wide, bounds of 1600, a viewport of 800 and an offset of 200, the frame is
// 60 wide and centred at (0.5 − 0.125) × 120 = 45, so it spans 15 to 75. A picture moved right
// moves the frame left.
QRectF navigatorFrame(QSizeF thumbnail, QSizeF bounds, QSizeF viewport, QPointF offset)
{
    const auto side = [](double t, double b, double v) {
        const double side = v / b * t;
        return side < t ? side : t; // NaN and infinity span the thumbnail
    };
    const auto centre = [](double t, double b, double o) { return (0.5 - finiteOrZero(o / b)) * t; };
    const QSizeF size(side(thumbnail.width(), bounds.width(), viewport.width()),
        side(thumbnail.height(), bounds.height(), viewport.height()));
    const QPointF middle(centre(thumbnail.width(), bounds.width(), offset.x()),
        centre(thumbnail.height(), bounds.height(), offset.y()));
    return { middle - QPointF(size.width() / 2, size.height() / 2), size };
}

QPointF navigatorPoint(QPointF location, QSizeF thumbnail)
{
    return { location.x() / thumbnail.width(), location.y() / thumbnail.height() };
}

QPointF navigatorPan(QPointF p, QSizeF displayed, QSizeF limit)
{
    // Inverts the frame's centre: p = 0.375 on a picture 1600 wide gives the offset 200 again.
    return clampOffset({ (0.5 - p.x()) * displayed.width(), (0.5 - p.y()) * displayed.height() }, limit);
}

double loupeSide(QSizeF viewport)
{
    return std::min({ 0.6 * viewport.height(), 0.44 * viewport.width(), loupeMaximumSide });
}

QPointF loupeCentre(QPointF target, QSizeF viewport, double side)
{
    const double r = side / 2;
    const double x
        = target.x() < viewport.width() / 2 ? target.x() + (r + loupeGap) : target.x() - (r + loupeGap);
    // Raised to r first, then lowered to viewport − r: where both cannot hold, the upper bound wins.
    return { std::min(std::max(x, r), viewport.width() - r),
        std::min(std::max(target.y(), r), viewport.height() - r) };
}

double loupeMagnification(QSizeF imageBounds)
{
    // Below a shorter side of 210 the picture is enlarged until that side measures 420, so 105
    // gives 4; from 210 upwards the factor stays 2.
    return std::max(420 / std::min(imageBounds.width(), imageBounds.height()), 2.0);
}

QRectF loupeImageRect(QPointF target, QRectF imageBounds, double side)
{
    const double m = loupeMagnification(imageBounds.size());
    const QSizeF magnified = imageBounds.size() * m;
    const double u = unitClamp((target.x() - imageBounds.left()) / imageBounds.width());
    const double v = unitClamp((target.y() - imageBounds.top()) / imageBounds.height());
    const double r = side / 2;
    // For bounds of 400 × 300 at the origin, a side of 155 and a target at x = 100, m is 2, u is
    // 0.25 and the centre is 0.25 × 800 + 77.5 = 277.5. The left edge is then −122.5, which puts
    // the target's point, 200 further in, at 77.5, the middle.
    const QPointF centre((0.5 - u) * magnified.width() + r, (0.5 - v) * magnified.height() + r);
    return { centre - QPointF(magnified.width() / 2, magnified.height() / 2), magnified };
}

} // namespace ZoomGeometry
