#pragma once

#include "sheets/ZoomGeometry.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

// The arithmetic of a comparison pane, beside the zoom canvas's: a pane places its picture by a centre, the
// unit point of the picture (0…1 from the top left on each axis) that lies at the canvas's centre when
// nothing clamps it, rather than by an offset in points, so that two panes showing pictures of different
// sizes stay at the same relative place. Lengths are logical pixels; pure functions, any thread.
//
//     f = min(V ÷ I), D = max(f × I × s, 1), M = max((D − V) ÷ 2, 0), o = (0.5 − c) × D + t within ±M,
//     R = ((V − D) ÷ 2 + o, D)
namespace PaneGeometry {

constexpr double dragStart = 3; // a drag in a pane starts past this distance
constexpr double detailScale = 1.1; // above this zoom the 4800-pixel detail is read

// The pane's layout for a canvas V, a bitmap I, scale s, centre c and the live drag t.
ZoomGeometry::Layout layout(QSizeF viewport, QSizeF image, double scale, QPointF centre, QPointF translation);

// The offset of the picture's centre for a centre c at displayed size D, before the clamp: (0.5 − c) × D.
QPointF offset(QPointF centre, QSizeF displayed);

// The centre after a drag by `translation` ends: c − t ÷ D, each axis within 0…1 (NaN: 0).
QPointF draggedCentre(QPointF centre, QPointF translation, QSizeF displayed);

// The centre that keeps the picture's point under `cursor` in place when the scale goes from `scale` to
// `newScale`: (cursor − R.origin) ÷ D − (cursor − V ÷ 2) ÷ D′ with D′ = D × newScale ÷ scale, each axis
// within 0…1. None (the centre is kept) without a pointer, with the pointer off the picture (outside R)
// or when the scale does not change.
std::optional<QPointF> zoomedCentre(
    const std::optional<QPointF> &cursor, const ZoomGeometry::Layout &layout, double scale, double newScale);

// Whether the pane reads its detail preview: with the loupe on or above 1.1.
bool wantsDetail(double scale, bool loupe);

} // namespace PaneGeometry
