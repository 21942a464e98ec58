#pragma once

#include <QProxyStyle>

// The window's widget style: Fusion, with the outlines the photographer must find drawn in the window's
// roles rather than in shades of the ground. A checkbox is a box of radius 3 outlined in `controlEdge`
// on the canvas, gold with a canvas tick when on; a radio button is a ring in `controlEdge`, gold around a
// gold dot when on; text fields and the frames of menu buttons (drop-down pickers) are outlined in
// `controlEdge`; a horizontal slider is a `controlEdge` groove, gold up to a round `ink` handle outlined in
// `controlEdge`; keyboard focus is a ring in `focusRing`. A disabled control is drawn at the action
// buttons' disabled opacity. Every other element is Fusion's.
//
// Thread contract: main thread, as every style.
class ControlStyle : public QProxyStyle {
    Q_OBJECT

public:
    ControlStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
        const QWidget *widget = nullptr) const override;
};
