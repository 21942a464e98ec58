/*
 * Turns a centre given as a fraction of the picture into a clamped picture rectangle, and turns
 * drags and zoom steps back into a new centre. layout() passes the displayed size through offset()
 * and ZoomGeometry's clamp, and zoomedCentre() works from the layout that results. Nothing is kept
 * between calls.
 */
#include "sheets/PaneGeometry.h"

#include <algorithm>

namespace {

// `value` within 0…1; NaN gives 0.
double unit(double value)
{
    return value > 0 ? std::min(value, 1.0) : 0;
}

QPointF unit(QPointF p)
{
    return { unit(p.x()), unit(p.y()) };
}

// At least 1, NaN included.
double atLeastOne(double value)
{
    return value >= 1 ? value : 1;
}

} // namespace

namespace PaneGeometry {

ZoomGeometry::Layout layout(QSizeF viewport, QSizeF image, double scale, QPointF centre, QPointF translation)
{
    ZoomGeometry::Layout result;
    result.viewport = viewport;
    const double f = ZoomGeometry::fitFactor(viewport, image);
    // Each side is at least 1, so dividing by a displayed size taken from this layout never
    // divides by zero.
    result.displayed = QSizeF(atLeastOne(f * image.width() * scale), atLeastOne(f * image.height() * scale));
    result.limit = ZoomGeometry::panLimit(result.displayed, viewport);
    result.offset = ZoomGeometry::clampOffset(offset(centre, result.displayed) + translation, result.limit);
    result.imageRect = ZoomGeometry::imageRect(viewport, result.displayed, result.offset);
    return result;
}

QPointF offset(QPointF centre, QSizeF displayed)
{
    return { (0.5 - centre.x()) * displayed.width(), (0.5 - centre.y()) * displayed.height() };
}

QPointF draggedCentre(QPointF centre, QPointF translation, QSizeF displayed)
{
    return unit(QPointF(
        centre.x() - translation.x() / displayed.width(), centre.y() - translation.y() / displayed.height()));
}

std::optional<QPointF> zoomedCentre(
    const std::optional<QPointF> &cursor, const ZoomGeometry::Layout &layout, double scale, double newScale)
{
    if (!cursor || !layout.imageRect.contains(*cursor) || newScale == scale)
        return std::nullopt;
    const QSizeF &d = layout.displayed;
    const QSizeF zoomed = d * (newScale / scale);
    const QPointF origin = layout.imageRect.topLeft();
    const QPointF middle(layout.viewport.width() / 2, layout.viewport.height() / 2);
    const QPointF c = *cursor;
    // Canvas and picture 400 wide, scale 1 to 2, cursor at x = 300: 300/400 - 100/800 = 0.625. The
    // new offset is then -100 and the left edge -300, so the cursor is still at 0.75 of the
    // picture.
    return unit(QPointF((c.x() - origin.x()) / d.width() - (c.x() - middle.x()) / zoomed.width(),
        (c.y() - origin.y()) / d.height() - (c.y() - middle.y()) / zoomed.height()));
}

bool wantsDetail(double scale, bool loupe)
{
    return loupe || scale > detailScale;
}

} // namespace PaneGeometry
