#pragma once

#include <QBrush>
#include <QColor>
#include <QPen>
#include <QRectF>
#include <QWidget>

class QPainter;

// The one painter of a card. Every rounded shape of the window (panels, tiles, rows, badges, chips,
// capsules, the summary line of the rules) is a rounded rectangle filled with `fill` and outlined by
// `border` inside its edge: the line's whole width lies within `rect`. A dashed border follows the pen's
// dash pattern. Lengths are logical pixels.
void paintRoundedCard(QPainter &painter, const QRectF &rect, double cornerRadius, const QBrush &fill,
    const QPen &border = Qt::NoPen);

// A capsule: a card whose corners are half its height.
void paintCapsule(QPainter &painter, const QRectF &rect, const QBrush &fill, const QPen &border = Qt::NoPen);

// A drop zone: a card with a dashed border (6 on, 5 off, one pixel wide), in `panel` outlined by
// `edgeColor`, or tinted `gold` (the fill at 0.1) while files are dragged over it.
void paintDropZone(QPainter &painter, const QRectF &rect, double cornerRadius, bool dropping);

// A colour at another opacity.
QColor withAlpha(QColor color, double alpha);

// A widget whose background is one card; its children lie on it. The fill and the border may change
// while it is shown.
//
// Thread contract: main thread, as every widget.
class RoundedPanel : public QWidget {
public:
    RoundedPanel(
        double cornerRadius, const QBrush &fill, const QPen &border = Qt::NoPen, QWidget *parent = nullptr);

    void setFill(const QBrush &fill);
    void setBorder(const QPen &border);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_cornerRadius;
    QBrush m_fill;
    QPen m_border;
};
