#pragma once

#include "pages/CastShadow.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

// The magnifier of a photo canvas: a square beside the pointer showing the image enlarged around the
// point under it, that point at the square's centre and black around the image's edges. The square sits
// 12 pixels to the right of the pointer in the left half of the canvas and to its left otherwise, kept
// inside the canvas; a white border (2 pixels at 90 %) inside its edge, a soft shadow (radius 5, black at
// 33 %) around it. It takes no input: clicks and hovering go to the canvas beneath.
//
// It owns no zoom state: its canvas gives it the image (the detail once loaded), the pointer, the canvas
// size and where the image lies, and it places itself in its parent. Only the part of the image inside
// the square is drawn; the shadow is made once per side and screen density.
//
// Thread contract: main thread.
class LocalLoupe : public QWidget {
public:
    explicit LocalLoupe(QWidget *parent);

    void setView(const QImage &image, QPointF target, QSizeF viewport, QRectF imageBounds);

    // The square in the parent's coordinates.
    QRectF square() const { return m_square; }
    // The bytes of what it keeps of its own (the shadow).
    qsizetype heldBytes() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
    QPointF m_target;
    QRectF m_imageBounds;
    QRectF m_square;
    CastShadow m_shadow;
};
