#pragma once

#include "model/Photo.h"
#include "model/WeddingJob.h"

#include <QHash>
#include <QList>
#include <QString>

// Same-angle groups: runs of frames of one camera, from one folder (and, once the photographer has
// edited the groups, one of the photographer's groups), taken within 45 s of each other (7 s without a
// camera text), that show the same composition. A frame joins an open group only when it matches both
// the group's first photo and its latest one, so a slowly drifting sequence opens a new group instead of
// stretching an old one. In a wedding, a frame never joins a group of another confirmed moment.
//
// Thread contract: pure over values, safe on any thread at the same time; the edge table is built once
// per process and only read afterwards.
namespace AngleSelection {

// The groups of the job's readable photos, each its ids in capture order (two or more), in the order the
// groups were opened. `byID` looks photos up by id (the job's photos keyed by path). Photos without a
// capture time, unreadable, nearly blank or without exactly 192 block values take no part. A photo listed
// twice in the job is walked once; its first record gives its moment. With group edits, a photo listed in
// two of the photographer's groups counts as in the later one.
QList<QList<QString>> groups(const WeddingJob &in, const QHash<QString, Photo> &byID);

// The same from the tags of the job's photos already worked out (`tags`, keyed by path).
QList<QList<QString>> groups(
    const WeddingJob &in, const QHash<QString, Photo> &byID, const QHash<QString, QList<Topic>> &tagsByID);

} // namespace AngleSelection
