#pragma once

#include "imaging/MarqueeCanvas.h"

#include <QRectF>
#include <QWidget>

#include <optional>

// The transparent layer over the grid's visible part: it paints the rubber band in the window's highlight
// colour (a fill at 0.16 and a 1-pixel frame just inside the band) and tells the gallery's thumbnail
// scheduler which part of the grid is visible, on every scroll and resize, and that none is once it is
// hidden or gone. It takes no mouse events.
//
// Its band and its reports are in the grid's coordinates ("照片网格"); the grid tells it where its visible
// part lies in them.
//
// Thread contract: main thread.
class GridCanvas : public QWidget, public MarqueeCanvas {
public:
    static constexpr double bandAlpha = 0.16;

    explicit GridCanvas(QWidget *parent = nullptr);
    ~GridCanvas() override;

    QObject *lifetime() override { return this; }

    // The visible part of the grid, in its coordinates; reported at once while the canvas is shown.
    void setVisibleArea(const QRectF &visible);
    const QRectF &visibleArea() const { return m_visible; }

protected:
    void redraw(const QRectF &area) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QRectF m_visible;
};
