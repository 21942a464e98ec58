#pragma once

#include "grouping/CaptureScenes.h"
#include "model/Topic.h"

#include <QHash>
#include <QList>
#include <QString>

struct Photo;

// The short ceremony bursts that stand in a composition of their own, so that the coverage keeps one of
// them rather than losing it among its neighbours. Times are seconds; colour blocks are on the 0 to 255
// scale.
//
// Thread contract: pure functions over values; any thread may call them on its own copies.
namespace WeddingCeremonyCoverage {

// The bursts (`BurstCadence::runs` of `scenes`) of three frames or more, at most 4 s first to last, that
// stand between two frames of their camera roll (`WeddingCameraRoll::ordered`) each at most 90 s away
// and framed differently from the burst's first frame, and whose every frame is a readable frame of
// people at the ceremony (tagged `ceremony`, not `backstage`, with faces, no formal group portrait) with
// colours within 14 of the first frame. `tags` holds each photo's topics; a photo missing from it has
// none. Each sequence is a burst's ids in burst order; sequences come ordered by their first photos in
// capture order (equal times by photo id). A burst at either end of its roll, or whose frames don't lie
// one after another in the roll, is none.
//
// Each roll is walked once, bursts looked up by their first frame; the framing is compared only for
// bursts that passed every other test.
QList<QList<QString>> sequences(
    const QList<Photo> &photos, const QList<CaptureScene> &scenes, const QHash<QString, QList<Topic>> &tags);

} // namespace WeddingCeremonyCoverage
