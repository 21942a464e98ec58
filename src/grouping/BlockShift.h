#pragma once

#include <QList>
#include <QtGlobal>

#include <span>

// Exposure-tolerant comparison of two photos' colour blocks (`Photo::blocks`: red, green and blue means
// per cell; a cell's red value stands at its offset, green and blue after it). A uniform brightness change
// between two frames moves every cell by about the same amount; the reference shift is that amount, and a
// cell's distance is what remains after it. All arithmetic is in 64 bits, so a stored list holding values
// far outside 0 to 255 compares without overflow.
//
// Callers pass offsets of whole cells inside both lists. Pure; safe on any thread.
namespace BlockShift {

// The upper median of the cells' mean shifts (a − b over the three channels, divided by 3 and truncated
// toward zero), clamped to -limit to limit.
qint64 reference(const QList<int> &a, const QList<int> &b, std::span<const qsizetype> offsets, qint64 limit);

// |aR − bR − shift| + |aG − bG − shift| + |aB − bB − shift| of the cell at `offset`.
qint64 cellDistance(const QList<int> &a, const QList<int> &b, qsizetype offset, qint64 shift);

} // namespace BlockShift
