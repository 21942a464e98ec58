#pragma once

#include <QList>
#include <QString>

struct WeddingJob;

// The job's photo ids in capture order: by capture time, photos without one after every dated photo;
// equal times, and the undated photos among themselves, in the file manager's order of their paths
// (`naturalLess`: IMG_9 before IMG_10). The sort is stable, so paths that order alike keep their stored
// order. A job without photos gives the ids of its groups one group after another, repeats kept.
//
// Pure; any thread may call it on its own copy of a job.
QList<QString> orderedIDs(const WeddingJob &job);
