#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

// The arithmetic of a zoomable photo canvas, its overview map and its magnifier, as pure functions over
// values. All lengths are logical pixels (points); offsets are of the image's centre from the canvas's
// centre, x to the right and y down. Nothing here touches a widget; any thread.
namespace ZoomGeometry {

constexpr double minimumScale = 1;
constexpr double maximumScale = 8;

// --- The canvas

// The factor that fits an image of size `image` into `viewport` with one factor for both axes: the height
// ratio when it is the smaller one, else the width ratio. Infinite or NaN for an image with an empty side.
double fitFactor(QSizeF viewport, QSizeF image);

// The displayed size D = scale × fit factor × image; 0 on an axis where that is not a finite number (an
// image with an empty side displays nothing).
QSizeF displayedSize(QSizeF viewport, QSizeF image, double scale);

// How far the image may move from the centre on each axis: max(0, (displayed − viewport) ÷ 2), 0 for NaN.
QSizeF panLimit(QSizeF displayed, QSizeF viewport);

// `offset` limited to ±limit on each axis.
QPointF clampOffset(QPointF offset, QSizeF limit);

// Where the image lies in the canvas: origin (viewport − displayed) ÷ 2 + offset, each side at least 1.
QRectF imageRect(QSizeF viewport, QSizeF displayed, QPointF offset);

// Everything a canvas derives from its size, its image and its zoom state.
struct Layout {
    QSizeF viewport; // V
    QSizeF displayed; // D
    QSizeF limit; // L
    QPointF offset; // O: pan plus the live drag, clamped
    QRectF imageRect; // R
};
Layout layout(QSizeF viewport, QSizeF image, double scale, QPointF pan, QPointF panDrag);

// The committed pan after a change of scale: `pan` clamped to the limit of the new displayed size, so it
// is zero whenever the image fits.
QPointF reclampedPan(QPointF pan, QSizeF viewport, QSizeF image, double newScale);

// A scale limited to minimumScale…maximumScale (NaN gives the minimum).
double clampScale(double scale);

// Where a face box normalised to the image (x, y its left and bottom edges, origin bottom left) lies over
// the image drawn at `drawn`: x × width from the left, (1 − y − h) × height from the top.
QRectF faceBox(QRectF normalised, QRectF drawn);

// --- Wheel and pinch

// Wheel deltas: k = 180 for precise (trackpad) deltas, 24 for wheel steps.
constexpr double preciseWheelDivisor = 180;
constexpr double stepWheelDivisor = 24;

// The scale after a vertical wheel delta `dy`: scale × e^(dy ÷ k) within 1…8. None when dy is 0 (the event
// is not the canvas's); a non-finite dy keeps the scale.
std::optional<double> wheelScale(double scale, double dy, bool precise);

// The scale after a pinch that multiplies it by `factor`, within 1…8; a non-finite or non-positive factor
// keeps it.
double pinchScale(double scale, double factor);

// --- Drags

constexpr double panDragStart = 2; // a pan drag starts past this distance
constexpr double pageDragStart = 12; // a page-turn drag starts past this distance
constexpr double pageBandFactor = 0.55;
constexpr double pageBandLimit = 110;
constexpr double pageTurnDistance = 55;
constexpr double pageTurnSlope = 1.25;

// The photo a page-turn drag with horizontal translation `tx` leads to: +1 (the next) for a drag to the
// left, −1 otherwise.
int pageStep(double tx);

// The rubber band of a page-turn drag with translation `t`: 0.55 × tx within ±110 while the drag is
// mostly sideways and a photo lies that way; none (the band keeps its value) otherwise.
std::optional<double> pageBand(QPointF t, bool neighbourThatWay);

// The step a page-turn drag ending with translation `t` turns by: its step when |tx| ≥ 55 and
// |tx| > 1.25 × |ty|, none otherwise.
std::optional<int> pageTurn(QPointF t);

// --- The overview map

constexpr QSizeF navigatorBox { 124, 86 }; // the thumbnail fits this box
constexpr double navigatorMargin = 4;
constexpr double navigatorInset = 7; // from the canvas's bottom-left corner

// The thumbnail's size T: the image fitted into the 124 × 86 box.
QSizeF thumbnailSize(QSizeF image);

// The visible part's frame in thumbnail coordinates (origin top left): viewport ÷ bounds × T in size (T
// on an axis where that is not smaller), centred at (0.5 − offset ÷ bounds) × T.
QRectF navigatorFrame(QSizeF thumbnail, QSizeF bounds, QSizeF viewport, QPointF offset);

// The unit point of the image under a location in the thumbnail: location ÷ T, not limited to 0…1.
QPointF navigatorPoint(QPointF location, QSizeF thumbnail);

// The pan that brings the unit point `p` of the image to the canvas's centre as far as the limit allows:
// (0.5 − p) × displayed, clamped.
QPointF navigatorPan(QPointF p, QSizeF displayed, QSizeF limit);

// --- The magnifier

constexpr double loupeGap = 12; // between the pointer and the loupe's near edge
constexpr double loupeMaximumSide = 155;

// The loupe's side: min(0.6 × viewport height, 0.44 × viewport width, 155).
double loupeSide(QSizeF viewport);

// The loupe's centre for a pointer at `target`: r + 12 to its right in the left half of the canvas, to its
// left otherwise, then kept inside the viewport (the upper bound winning where the canvas is narrower
// than the loupe).
QPointF loupeCentre(QPointF target, QSizeF viewport, double side);

// The magnification: max(420 ÷ the shorter side of the image's bounds, 2).
double loupeMagnification(QSizeF imageBounds);

// Where the whole image lies within the loupe's square (origin top left) so that the image point under
// `target` sits at the square's centre: the image magnified to imageBounds × m, its centre at
// (0.5 − u) × M + r, u the pointer's unit position in the image limited to 0…1 (NaN: 0).
QRectF loupeImageRect(QPointF target, QRectF imageBounds, double side);

} // namespace ZoomGeometry
