#pragma once

#include <QImage>
#include <QPixmap>
#include <QPointF>
#include <QSizeF>
#include <QWidget>

#include <functional>

// The overview map of a zoomed photo: the whole image as a thumbnail fitted into 124 × 86 on a rounded
// black plate (80 %, radius 6, margin 4), with a white frame (12 % fill, 1.5-pixel outline inside its
// edge) over the part the canvas shows; both are cut at the thumbnail's edge. A press on the thumbnail
// and every drag location after it call `move` with the location ÷ the thumbnail's size: a unit point of
// the image, not limited to 0…1 once the drag leaves the thumbnail.
//
// It owns no zoom state: its canvas builds it anew from the image, the displayed size, the canvas size and
// the clamped offset, and places it. The thumbnail is scaled once per image and screen density.
//
// Thread contract: main thread.
class PreviewNavigator : public QWidget {
public:
    using Move = std::function<void(QPointF unitPoint)>;

    explicit PreviewNavigator(QWidget *parent = nullptr);

    // Takes the view's values and resizes to the thumbnail and its margin.
    void setView(const QImage &image, QSizeF bounds, QSizeF viewport, QPointF offset);
    void setMove(Move move) { m_move = std::move(move); }

    // The thumbnail's size T, its place in the widget and the visible part's frame in its coordinates.
    QSizeF thumbnailSize() const { return m_thumbnailSize; }
    QRectF thumbnailRect() const;
    QRectF frame() const;

    // The bytes of what it keeps of its own (the thumbnail).
    qsizetype heldBytes() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    const QPixmap &thumbnail(double density);
    void report(QPointF position) const;

    QImage m_image;
    QSizeF m_thumbnailSize;
    QSizeF m_bounds;
    QSizeF m_viewport;
    QPointF m_offset;
    Move m_move;
    bool m_dragging = false;
    QPixmap m_thumbnail;
    qint64 m_thumbnailKey = 0;
};
