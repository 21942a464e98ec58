#include "shell/RoundedCard.h"

#include "shell/Colors.h"

#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

// Rows of a side filled at once. Qt's raster engine splits a translucent fill of about a hundred spans or
// more among its thread pool, which costs far more than the fill itself when each row is a pixel or two
// wide; a band of 24 rows gives at most three spans a row.
constexpr int sideBand = 24;

// One corner of a border: the quarter ring of `radius` and `line` at `corner`, reaching on along the edges
// to `reach` from the corner (whole pixels, so that it meets the edges' pieces without sharing a pixel).
// `inward` points into the card.
QPainterPath cornerPiece(
    const QPointF &corner, const QPointF &inward, double radius, double line, const QSizeF &reach)
{
    QPainterPath piece;
    piece.moveTo(reach.width(), 0);
    piece.lineTo(radius, 0);
    piece.arcTo(QRectF(0, 0, 2 * radius, 2 * radius), 90, 90);
    piece.lineTo(0, reach.height());
    piece.lineTo(line, reach.height());
    piece.lineTo(line, radius);
    piece.arcTo(QRectF(line, line, 2 * (radius - line), 2 * (radius - line)), 180, -90);
    piece.lineTo(reach.width(), line);
    piece.closeSubpath();
    return QTransform(inward.x(), 0, 0, inward.y(), corner.x(), corner.y()).map(piece);
}

// A solid border `line` wide inside `rect` with corners of `radius` (more than `line`), filled as pieces
// that meet on whole pixels (four corners, the top and bottom edges, the sides in bands) rather than
// stroked: the same shape, for a fraction of the cost. False, painting nothing, when the corners leave
// no whole pixel between them.
bool fillBorder(QPainter &painter, const QRectF &rect, double radius, double line, const QColor &color)
{
    const double left = std::ceil(rect.left() + radius);
    const double right = std::floor(rect.right() - radius);
    const double top = std::ceil(rect.top() + radius);
    const double bottom = std::floor(rect.bottom() - radius);
    if (right < left || bottom < top)
        return false;
    const QSizeF leading(left - rect.left(), top - rect.top());
    const QSizeF trailing(rect.right() - right, rect.bottom() - bottom);
    painter.fillPath(cornerPiece(rect.topLeft(), { 1, 1 }, radius, line, leading), color);
    painter.fillPath(
        cornerPiece(rect.topRight(), { -1, 1 }, radius, line, { trailing.width(), leading.height() }), color);
    painter.fillPath(
        cornerPiece(rect.bottomLeft(), { 1, -1 }, radius, line, { leading.width(), trailing.height() }),
        color);
    painter.fillPath(cornerPiece(rect.bottomRight(), { -1, -1 }, radius, line, trailing), color);
    painter.fillRect(QRectF(left, rect.top(), right - left, line), color);
    painter.fillRect(QRectF(left, rect.bottom() - line, right - left, line), color);
    for (double band = top; band < bottom; band += sideBand) {
        const double height = std::min<double>(sideBand, bottom - band);
        painter.fillRect(QRectF(rect.left(), band, line, height), color);
        painter.fillRect(QRectF(rect.right() - line, band, line, height), color);
    }
    return true;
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
    painter.setBrush(fill);
    if (solid) {
        painter.setPen(Qt::NoPen);
        if (fill.style() != Qt::NoBrush)
            painter.drawRoundedRect(shape, radius, radius);
        if (!fillBorder(painter, rect, outer, line, border.color())) {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(border);
            painter.drawRoundedRect(shape, radius, radius);
        }
    } else {
        painter.setPen(border);
        painter.drawRoundedRect(shape, radius, radius);
    }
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
