#include "shell/RoundedCard.h"

#include "shell/Colors.h"

#include <QPainter>

void paintRoundedCard(
    QPainter &painter, const QRectF &rect, double cornerRadius, const QBrush &fill, const QPen &border)
{
    const double line = border.style() == Qt::NoPen ? 0 : border.widthF();
    const QRectF shape = rect.adjusted(line / 2, line / 2, -line / 2, -line / 2);
    const double radius = std::max(0.0, cornerRadius - line / 2);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(border);
    painter.setBrush(fill);
    painter.drawRoundedRect(shape, radius, radius);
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
