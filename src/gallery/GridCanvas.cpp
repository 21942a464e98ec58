/*
 * Paints the rubber band over the grid and reports the visible area, shifting between grid and
 * widget coordinates by the top-left corner of m_visible.
 */
#include "gallery/GridCanvas.h"

#include "imaging/GalleryViewport.h"

#include "shell/RoundedCard.h"

#include <QPaintEvent>
#include <QPainter>

GridCanvas::GridCanvas(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

GridCanvas::~GridCanvas()
{
    report(std::nullopt);
}

void GridCanvas::setVisibleArea(const QRectF &visible)
{
    m_visible = visible;
    // While hidden, the area is only stored; showEvent() reports it later.
    if (isVisible())
        report(visible);
}

void GridCanvas::redraw(const QRectF &area)
{
    // With the visible part starting at y 500, a band at y 620 is repainted at y 120; rounding
    // outwards keeps its partly covered edge pixels.
    update(area.translated(-m_visible.topLeft()).toAlignedRect());
}

void GridCanvas::paintEvent(QPaintEvent *)
{
    if (!selection())
        return;
    QPainter painter(this);
    painter.translate(-m_visible.topLeft());
    const QColor accent = palette().color(QPalette::Highlight);
    const QRectF band = *selection();
    painter.fillRect(band, withAlpha(accent, bandAlpha));
    painter.setPen(QPen(accent, 1));
    painter.setBrush(Qt::NoBrush);
    // The half-pixel inset puts the 1-pixel pen on whole pixels inside the band.
    painter.drawRect(band.adjusted(0.5, 0.5, -0.5, -0.5));
}

void GridCanvas::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    report(m_visible);
}

void GridCanvas::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    report(std::nullopt);
}
