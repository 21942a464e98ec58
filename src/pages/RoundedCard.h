#pragma once

#include <QBrush>
#include <QPen>
#include <QRect>

class QPainter;
class QWidget;

// Fills a rounded rectangle and strokes its border inside it, the border's whole width within `rect`: the
// background of every card of the pages. `border`'s width is the line's.
void paintRoundedCard(
    QPainter &painter, const QRect &rect, double cornerRadius, const QBrush &fill, const QPen &border);

// A colour at another opacity.
QColor withAlpha(QColor color, double alpha);

// Dims a whole card, its children included, while it is disabled (at the action buttons' disabled
// opacity) and shows it plainly again once enabled; call it when the enabled state changes.
void dimWhileDisabled(QWidget &card);
