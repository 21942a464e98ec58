#pragma once

#include "publish/PublishSettings.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

// The geometry of one output, as pure functions of sizes. Coordinates are the canvas's own with the
// origin at its lower-left corner, x to the right and y upward, like the face boxes; the drawing code
// flips them once (`flipped`) into the top-left coordinates of a QImage.
//
// Thread contract: pure; any thread.
namespace PublishEngine {

// How one picture is drawn into a rectangle.
enum class Fit {
    cover, // scaled until the rectangle is covered; the overflow is cut
    contain, // scaled until the whole picture fits; the rest of the rectangle stays as it was
};

// Where a picture of `picture` pixels lands on a canvas of `canvas` pixels. In `cover` mode the face
// boxes move the crop on each axis where the picture overflows: horizontally their centre goes to the
// canvas centre, vertically it goes to 62 % of the height from the bottom unless the headroom line (the
// highest face top plus 35 % of the faces' span, at least 6 % of the picture's height) would leave the
// canvas; the picture never uncovers the canvas. When the faces span more than the canvas on an axis,
// no canvas edge may pass through a face: of the positions that cut none, the one with the most whole
// faces inside, nearest where the faces' centre would go, the lower one (further left, or lower) on a
// tie; when each position cuts a face (or shows none whole), the largest box (the first of equals) is
// placed as the faces would be, as is a single box larger than the canvas. No value for a picture under
// one pixel on a side.
std::optional<QRectF> placement(QSizeF picture, QSizeF canvas, Fit fit, const QList<PublishFaceBox> &faces);

// The lower-left corner of a watermark of `drawn` size at `anchor`, `margin` pixels from the edges it
// sits at (centred ones ignore it).
QPointF watermarkOrigin(PublishAnchor anchor, QSizeF drawn, QSizeF canvas, double margin);

// A rectangle of the lower-left coordinates in the top-left coordinates of a canvas `height` high.
QRectF flipped(const QRectF &rect, double height);

} // namespace PublishEngine
