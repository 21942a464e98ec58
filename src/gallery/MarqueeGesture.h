#pragma once

#include "gallery/GridSelection.h"

#include <QHash>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

class GalleryViewport;
class MainView;

// The rubber band: a drag across the grid that starts outside every card marks the cards it meets when it
// ends. Points are in the grid's coordinates ("照片网格"), the card frames' own, so nothing is converted.
//
// A drag counts once it has gone `minimumDistance` from its start; anything shorter is a click. A drag
// that starts on a card never becomes a band (the card's own drag is its business); one from a section
// header or empty space does.
//
// Thread contract: main thread.
namespace MarqueeGesture {

constexpr double minimumDistance = 6;

// Whether a drag from `start` has come far enough at `now` to be one.
bool reached(const QPointF &start, const QPointF &now);
// The rectangle spanned by two points.
QRectF band(const QPointF &a, const QPointF &b);
// The photos whose frame meets `band` (touching edges do not), readable ones only; in no particular order.
QList<QString> hits(
    const QHash<QString, QRectF> &frames, const QRectF &band, const GridSelection::Readable &readable);

// The drag moved: the band starts unless the drag began on a card, then the canvas shows it.
void changed(GalleryViewport &gallery, const QPointF &start, const QPointF &now);
// The drag ended at `end`: a started band marks its hits (added to the marks when `adding`), the anchor
// becomes the first marked photo of `ids`, the search field loses the keyboard; then the band goes.
void ended(MainView &view, const QList<QString> &ids, const QPointF &start, const QPointF &end, bool adding);

} // namespace MarqueeGesture
