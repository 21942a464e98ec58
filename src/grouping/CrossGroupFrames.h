#pragma once

#include "model/Photo.h"
#include "model/Topic.h"
#include "model/WeddingMoment.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

// One shot repeated across a group boundary: the last frame of one burst and the first of the next, or a
// grouped frame and its ungrouped twin a few seconds later. Capture times are seconds since 2001-01-01
// UTC; face boxes are normalised with the origin at the bottom left.
//
// Thread contract: pure functions over values, safe on any thread at the same time; the table of
// protected topics is built once per process and only read afterwards.
namespace CrossGroupFrames {

// Whether a and b, taken `seconds` apart, are the same delivery frame: at most 8 s apart, the same pixel
// size and rendering, every prominent face (0.048 high or more) matched one to one in place, pose, mouth
// and identity, and nearly the same colour layout once a uniform brightness change of up to 16 levels is
// taken out. Frames without a matched prominent face must lie within 2 s and both or neither have faces;
// a nearly uniform frame a is never equivalent to anything.
bool equivalent(const Photo &a, const Photo &b, double seconds);

// Walks `ranked` (best first) and maps each photo to the best-ranked earlier photo it is equivalent to
// that was registered before it: same camera and folder, capture times in neighbouring 8-second slots,
// different groups (`groups`: photo id -> group index; at least one of the two grouped), equal moments,
// moment hints and protected topics. Photos in `manual` are never keys but can be values; a photo that
// became a key is never a value. Photos without a capture time, a camera text, vision results or exactly
// 192 block values take no part. Near-linear: each photo is compared only with registered photos of its
// camera and folder in three slots.
QHash<QString, QString> alternates(const QList<Photo> &ranked, const QHash<QString, int> &groups,
    const QSet<QString> &manual, const QHash<QString, QList<WeddingMoment>> &moments,
    const QHash<QString, QList<Topic>> &tags);

} // namespace CrossGroupFrames
