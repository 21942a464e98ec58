#pragma once

#include <QRectF>
#include <Qt>

class QImage;
class QPainter;

// Draws `image` stretched over `target` as far as it falls inside `visible`, scaled with `mode`: only the
// source pixels behind the visible part are read, with a pixel of margin so that the scaling samples
// exactly as a draw of the whole image would, and the painting is clipped to `visible`. A zoomed
// 4800-pixel image thus costs what the screen shows of it, not its whole size.
//
// Thread contract: the painter's.
void drawVisiblePart(QPainter &painter, const QImage &image, const QRectF &target, const QRectF &visible,
    Qt::TransformationMode mode = Qt::SmoothTransformation);
