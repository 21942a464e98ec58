#pragma once

#include "grouping/CaptureScenes.h"

#include <QList>
#include <QString>

struct Photo;

// Burst runs: frames that one camera took in quick succession, in one folder, within one capture scene,
// without a change of framing or content.
//
// Thread contract: pure; any thread may call it on its own copies.
namespace BurstCadence {

// The runs of the scenes, each a list of at least two photo ids in capture order. Only dated, readable
// frames with a camera text take part; they are grouped per scene by camera text and folder (groups in
// the order of their first frame), cut where the aspect ratio or the content changes, and each stretch
// forms runs where frames follow within 0.85 s, or three frames within 3 s with neither step over 2 s;
// a step over 2 s always ends a run. Scenes' ids missing from `photos` are skipped; a path `photos` lists
// twice is read from its first record.
QList<QList<QString>> runs(const QList<CaptureScene> &scenes, const QList<Photo> &photos);

} // namespace BurstCadence
