#pragma once

#include <QList>
#include <QString>

struct Photo;
struct WeddingJob;

// The capture order of photos: by capture time, photos without one after every dated photo; equal times,
// and the undated photos among themselves, in the file manager's order of their paths (`naturalLess`:
// IMG_9 before IMG_10). The sort is stable, so paths that order alike keep their given order.
//
// Pure; any thread may call these on its own copies.

// The positions in `photos` of its photos in capture order; each position once.
QList<qsizetype> captureOrder(const QList<Photo> &photos);

// The job's photo ids in capture order. A job without photos gives the ids of its groups one group after
// another, repeats kept.
QList<QString> orderedIDs(const WeddingJob &job);
