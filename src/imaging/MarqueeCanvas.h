#pragma once

#include <QObject>
#include <QPointer>
#include <QRectF>

#include <optional>

class GalleryViewport;

// What the thumbnail scheduler sees of the transparent rubber-band layer over the review grid: one canvas
// per grid, which paints the band and reports the grid's visible rectangle (in the coordinate space of the
// card frames, y growing downwards) to `GalleryViewport::viewportChanged`. The canvas and the viewport link
// to each other weakly; the viewport accepts reports only from the canvas it links to, while it exists.
//
// The grid's layer implements it (usually a widget that returns itself as its `lifetime`); tests use a
// plain fake.
//
// Thread contract: main thread only.
class MarqueeCanvas {
public:
    virtual ~MarqueeCanvas() = default;

    // The object whose destruction ends the canvas: links to the canvas follow it.
    virtual QObject *lifetime() = 0;

    // The band being drawn, in the canvas's coordinates (those of the card frames).
    const std::optional<QRectF> &selection() const { return m_selection; }
    // Sets the band and redraws the area of the old and of the new band, each grown by 2 points on every
    // side; nothing else.
    void setSelection(const std::optional<QRectF> &band);

    GalleryViewport *gallery() const { return m_gallery; }
    void setGallery(GalleryViewport *gallery) { m_gallery = gallery; }

    // Tells the gallery the grid's visible rectangle, or that there is none any more (the canvas stopped
    // observing the grid); nothing when the gallery is gone.
    void report(const std::optional<QRectF> &visible);

protected:
    virtual void redraw(const QRectF &area) = 0;

private:
    std::optional<QRectF> m_selection;
    QPointer<GalleryViewport> m_gallery;
};
