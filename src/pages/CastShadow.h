#pragma once

#include <QColor>
#include <QPixmap>
#include <QPointF>
#include <QRect>

class QPainter;

// The soft shadow a rounded card casts: its shape filled with `color`, blurred by `radius` (a Gaussian
// of deviation radius / 2) and moved by `offset`. The blurred picture is made once per card size and
// scale and then only drawn; cards cast it on the widget behind them, since it falls outside their own
// bounds.
//
// Thread contract: main thread (it holds a pixmap).
class CastShadow {
public:
    CastShadow(QColor color, double radius, QPointF offset, double cornerRadius);

    // Draws the shadow of a card occupying `card` (in the painter's coordinates).
    void paint(QPainter &painter, const QRect &card) const;

    // How far the blur reaches beyond the card's edge before the offset, in logical pixels.
    int reach() const;
    // The bytes of the blurred picture it keeps.
    qsizetype heldBytes() const;

private:
    const QPixmap &pixmap(QSize card, double scale) const;

    QColor m_color;
    double m_radius;
    QPointF m_offset;
    double m_cornerRadius;
    mutable QPixmap m_pixmap;
    mutable QSize m_card;
};
