/*
 * Turns a drag over the grid into a selection. While the pointer moves, `changed` records the
 * start as the viewport's origin and hands the canvas the current rectangle; on release, `ended`
 * collects the photos under it and applies the new selection. The origin is the only state between
 * the two: unset means no band is running, and neither function tests the minimum distance itself.
 */
#include "gallery/MarqueeGesture.h"

#include "gallery/GallerySelect.h"
#include "imaging/GalleryViewport.h"
#include "imaging/MarqueeCanvas.h"
#include "shell/MainView.h"
#include "workspace/Desk.h"

#include <QLineF>

#include <algorithm>

namespace MarqueeGesture {

bool reached(const QPointF &start, const QPointF &now)
{
    return QLineF(start, now).length() >= minimumDistance;
}

QRectF band(const QPointF &a, const QPointF &b)
{
    // Sorting each axis lets the drag run in any direction: (50, 40) to (10, 90) gives corners
    // (10, 40) and (50, 90).
    return QRectF(QPointF(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
        QPointF(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

QList<QString> hits(
    const QHash<QString, QRectF> &frames, const QRectF &band, const GridSelection::Readable &readable)
{
    QList<QString> hit;
    for (auto frame = frames.cbegin(); frame != frames.cend(); ++frame) {
        if (frame.value().intersects(band) && readable(frame.key()))
            hit.append(frame.key());
    }
    return hit;
}

void changed(GalleryViewport &gallery, const QPointF &start, const QPointF &now)
{
    // The card test runs only until an origin is set, so a running band can cross cards.
    if (!gallery.origin()) {
        const QHash<QString, QRectF> &frames = gallery.frames();
        if (std::any_of(frames.cbegin(), frames.cend(),
                [&start](const QRectF &frame) { return frame.contains(start); }))
            return;
        gallery.setOrigin(start);
    }
    if (MarqueeCanvas *canvas = gallery.canvas())
        canvas->setSelection(band(start, now));
}

void ended(MainView &view, const QList<QString> &ids, const QPointF &start, const QPointF &end, bool adding)
{
    GalleryViewport &gallery = view.galleryViewport();
    if (gallery.origin()) {
        view.setSearchFocused(false);
        const QList<QString> hit
            = hits(gallery.frames(), band(start, end), GridSelection::readableIn(view.desk().photos()));
        GallerySelect::apply(view, GallerySelect::current(view).banded(hit, adding, ids));
    }
    // Runs even when no band started, so the next drag begins without an origin.
    gallery.clear();
}

} // namespace MarqueeGesture
