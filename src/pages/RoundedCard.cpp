/*
 * Draws a bordered rounded rectangle that stays within its bounds, and changes a colour's opacity.
 */
#include "pages/RoundedCard.h"

#include <QPainter>

void paintRoundedCard(
    QPainter &painter, const QRect &rect, double cornerRadius, const QBrush &fill, const QPen &border)
{
    const double line = border.style() == Qt::NoPen ? 0 : border.widthF();
    // A pen straddles its path, so a border 1 wide moves each side in by 0.5.
    const QRectF shape = QRectF(rect).adjusted(line / 2, line / 2, -line / 2, -line / 2);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(border);
    painter.setBrush(fill);
    painter.drawRoundedRect(shape, cornerRadius - line / 2, cornerRadius - line / 2);
    painter.restore();
}

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}
