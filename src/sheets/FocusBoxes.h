#pragma once

#include "model/Photo.h"

#include <QList>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <optional>

// What the focus inspector looks at in a photo, and where. Boxes are normalised to the image's unit
// square with the origin at the bottom-left corner (as faces and animals store them); crops are pixels
// of the detail image with a top-left origin. Pure functions over values; any thread.

struct FocusBox {
    QString label;
    QRectF box;

    bool operator==(const FocusBox &) const = default;
};

// Never empty: the faces left to right ("第1人", with "·闭眼" when the face's eyes are judged closed), else
// the animals in stored order ("主体1" ...), else the centre of the frame ("画面中心").
QList<FocusBox> focusBoxes(const Photo &photo);

// The pixels the crop pane shows for `box` on an image of `image` pixels: the box grown by 0.08 of the
// image on every side within it, at least 48 × 48 pixels, rounded outward and clipped to the image; empty
// when nothing of it lies on the image.
QRect inspectorCrop(const QRectF &box, QSize image);

// The gold mark of `box` over a reference picture laid out at `view`, from the picture's top-left corner.
QRectF referenceMark(const QRectF &box, QSizeF view);

// Stepping through the gallery list: the index of `current` in `ids`, none when it is not there.
std::optional<int> inspectorPosition(const QList<QString> &ids, const QString &current);
// The id `offset` places from `current`, none when `current` is not listed or the step leaves the list.
std::optional<QString> inspectorStep(const QList<QString> &ids, const QString &current, int offset);
// "i / n · 支持键盘 P / X / U / ← →": the position from 1 (1 when not listed) and the count (at least 1).
QString inspectorPositionText(const QList<QString> &ids, const QString &current);
