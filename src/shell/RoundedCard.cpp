#include "shell/RoundedCard.h"

#include "shell/Colors.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// Rows of a vertical edge filled at once. Qt's raster engine splits a translucent fill of about a hundred
// spans or more among its thread pool, which costs far more than the fill itself when each row is a pixel
// or two wide; a band of 24 rows gives at most three spans a row.
constexpr double edgeBand = 24;

// A solid border `line` wide inside `rect` with corners of `radius` (more than `line`), filled as pieces
// (four quarter rings, the top and bottom edges, the sides in bands) rather than stroked: the same shape
// as the stroke, for a fraction of its cost.
void fillBorder(QPainter &painter, const QRectF &rect, double radius, double line, const QColor &color)
{
    const QRectF outer(0, 0, 2 * radius, 2 * radius);
    const QRectF inner = outer.adjusted(line, line, -line, -line);
    const QPointF corners[4] = { { rect.right() - 2 * radius, rect.top() }, rect.topLeft(),
        { rect.left(), rect.bottom() - 2 * radius },
        { rect.right() - 2 * radius, rect.bottom() - 2 * radius } };
    for (int quarter = 0; quarter < 4; ++quarter) {
        QPainterPath ring;
        ring.arcMoveTo(outer, quarter * 90);
        ring.arcTo(outer, quarter * 90, 90);
        ring.arcTo(inner, quarter * 90 + 90, -90);
        ring.closeSubpath();
        painter.fillPath(ring.translated(corners[quarter]), color);
    }
    const double width = rect.width() - 2 * radius;
    painter.fillRect(QRectF(rect.left() + radius, rect.top(), width, line), color);
    painter.fillRect(QRectF(rect.left() + radius, rect.bottom() - line, width, line), color);
    const double bottom = rect.bottom() - radius;
    for (double top = rect.top() + radius; top < bottom; top += edgeBand) {
        const double height = std::min(edgeBand, bottom - top);
        painter.fillRect(QRectF(rect.left(), top, line, height), color);
        painter.fillRect(QRectF(rect.right() - line, top, line, height), color);
    }
}

} // namespace

void paintRoundedCard(
    QPainter &painter, const QRectF &rect, double cornerRadius, const QBrush &fill, const QPen &border)
{
    const double line = border.style() == Qt::NoPen ? 0 : border.widthF();
    const QRectF shape = rect.adjusted(line / 2, line / 2, -line / 2, -line / 2);
    const double radius = std::max(0.0, cornerRadius - line / 2);
    // The corners as Qt draws them: at most half of either side.
    const double outer = std::min({ cornerRadius, rect.width() / 2, rect.height() / 2 });
    const bool solid = border.style() == Qt::SolidLine && border.brush().style() == Qt::SolidPattern
        && !border.isCosmetic() && line > 0 && line < outer;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(solid ? QPen(Qt::NoPen) : border);
    painter.setBrush(fill);
    if (fill.style() != Qt::NoBrush || !solid)
        painter.drawRoundedRect(shape, radius, radius);
    if (solid)
        fillBorder(painter, rect, outer, line, border.color());
    painter.restore();
}

void paintCapsule(QPainter &painter, const QRectF &rect, const QBrush &fill, const QPen &border)
{
    paintRoundedCard(painter, rect, rect.height() / 2, fill, border);
}

void paintDropZone(QPainter &painter, const QRectF &rect, double cornerRadius, bool dropping)
{
    QPen dashes(dropping ? Colors::gold() : Colors::edgeColor(), 1);
    dashes.setDashPattern({ 6, 5 });
    paintRoundedCard(
        painter, rect, cornerRadius, dropping ? withAlpha(Colors::gold(), 0.10) : Colors::panel(), dashes);
}

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

RoundedPanel::RoundedPanel(double cornerRadius, const QBrush &fill, const QPen &border, QWidget *parent)
    : QWidget(parent)
    , m_cornerRadius(cornerRadius)
    , m_fill(fill)
    , m_border(border)
{
}

void RoundedPanel::setFill(const QBrush &fill)
{
    m_fill = fill;
    update();
}

void RoundedPanel::setBorder(const QPen &border)
{
    m_border = border;
    update();
}

void RoundedPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintRoundedCard(painter, rect(), m_cornerRadius, m_fill, m_border);
}
