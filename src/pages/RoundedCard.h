#pragma once

#include <QBrush>
#include <QPen>
#include <QRect>

class QPainter;

// Fills a rounded rectangle and strokes its border inside it, the border's whole width within `rect`: the
// background of every card of the pages. `border`'s width is the line's.
void paintRoundedCard(
    QPainter &painter, const QRect &rect, double cornerRadius, const QBrush &fill, const QPen &border);

// A colour at another opacity.
QColor withAlpha(QColor color, double alpha);
