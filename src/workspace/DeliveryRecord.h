#pragma once

#include "delivery/OriginalFormat.h"
#include "model/Photo.h"
#include "model/WeddingJob.h"

#include <QHash>
#include <QList>
#include <QString>

// What the workspace decides around a delivery run. Pure; any thread.

// How many files a delivery of `ids` takes before the delivery counts them itself: each photo's
// originals (its own file, then its RAW companion) that belong to `format`; an id without a photo counts
// none.
int originalsToDeliver(
    const QHash<QString, Photo> &photos, const QList<QString> &ids, const OriginalFormat &format);

// Whether the open job may record a complete delivery of `delivered`, the job value the run copied: it is
// the same project with the same decisions and rules. Stars, labels, names and topics may have changed.
bool recordsDelivery(const WeddingJob &open, const WeddingJob &delivered);
