#include "imaging/MarqueeCanvas.h"

#include "imaging/GalleryViewport.h"

#include <utility>

namespace {

// How far a redraw reaches beyond the band, for its frame.
constexpr qreal redrawMargin = 2;

} // namespace

void MarqueeCanvas::setSelection(const std::optional<QRectF> &band)
{
    const std::optional<QRectF> old = std::exchange(m_selection, band);
    for (const std::optional<QRectF> &area : { old, band }) {
        if (area)
            redraw(area->adjusted(-redrawMargin, -redrawMargin, redrawMargin, redrawMargin));
    }
}

void MarqueeCanvas::report(const std::optional<QRectF> &visible)
{
    if (m_gallery)
        m_gallery->viewportChanged(visible, this);
}
