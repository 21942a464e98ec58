#pragma once

#include "model/Photo.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>

// Pairs of photos the photographer should look at side by side although no burst or same-angle rule put
// them together, and the merging of groups and pairs into similar-frame clusters. "Gallery order" is the
// job's capture order. Capture times are seconds since 2001-01-01 UTC.
//
// Thread contract: pure functions over values, safe on any thread at the same time; the cell tables are
// constants.
namespace NeighborComparison {

struct Pair {
    QString first; // the earlier photo in the order walked
    QString second; // the later one

    bool operator==(const Pair &) const = default;
};

// Neighbouring frames without a prominent face, taken within 2 s of each other by one camera in one
// scene and folder, with the same size and rendering, close fingerprints and a surround and centre that
// agree after a per-channel exposure shift of up to 15 levels. `grouped` (photo id -> group id) and
// `angles` (photo id -> same-angle group number) name pairs that are together already; `scene` gives
// each photo's scene key, and a photo without one pairs with nothing. Each photo is compared with at most
// the 12 photos after it, up to the first one more than 2 s later. Ids without a photo are dropped.
QList<Pair> links(const QList<QString> &ordered, const QHash<QString, Photo> &photos,
    const QHash<QString, QUuid> &grouped, const QHash<QString, int> &angles,
    const QHash<QString, QString> &scene);

// A view shot again later: the same composition (fingerprints within 3 bits, the same subjects in the
// same places, close colour blocks) after more than 45 s or from another folder by the same camera, or by
// another camera, within 3 minutes; undated frames only with equal fingerprints. Each photo pairs with at
// most one earlier photo (`first`), the candidate whose id sorts first in plain text order among those
// sharing a 16-bit band of its fingerprint; a band remembers its 32 latest photos.
QList<Pair> repeatedViews(const QList<QString> &ordered, const QHash<QString, Photo> &photos);

// Joins overlapping id lists (groups or pairs) into connected clusters, in the order their first member
// appears in `ordered`, each listing its members in `ordered` order. Lists of one id link nothing;
// members missing from `ordered` are not listed, so a cluster can hold a single id.
QList<QList<QString>> clusters(const QList<QList<QString>> &groups, const QList<QString> &ordered);

} // namespace NeighborComparison
