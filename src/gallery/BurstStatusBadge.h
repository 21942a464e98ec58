#pragma once

#include "model/GalleryStatus.h"

#include <QColor>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QWidget>

class QPainter;

// The small keep / review / not-kept badge of a photo in a burst or similar-frame section: a symbol and a
// word in the status's colour, bold caption, on black at 82 % in a rounded plate. The grid's cards paint it
// with `paintBurstStatusBadge`; the comparison panes and the zoom view show it as the widget.
//
// Thread contract: main thread (it paints).
namespace BurstStatusBadgeLook {

struct Row {
    QString text;
    QString symbol;
    QColor color;

    bool operator==(const Row &) const = default;
};

// keep "已保留" (mint), review "待复核" (gold), every other status "未保留" (ink).
Row row(GalleryStatus status);

// The badge's size, plate included.
QSizeF size(GalleryStatus status);

} // namespace BurstStatusBadgeLook

// Paints the badge with its top-left corner at `at`.
void paintBurstStatusBadge(QPainter &painter, const QPointF &at, GalleryStatus status);

class BurstStatusBadge : public QWidget {
public:
    explicit BurstStatusBadge(GalleryStatus status, QWidget *parent = nullptr);

    GalleryStatus status() const { return m_status; }
    void setStatus(GalleryStatus status);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    GalleryStatus m_status;
};
