#pragma once

#include "model/Photo.h"

#include <QList>
#include <QString>

// A sequence found in one camera roll, kept with its first photo until sequences of all rolls are put in
// capture order.
struct RollSequence {
    Photo first;
    QList<QString> ids;
};

// The sequences' ids, sorted stably by their first photos with `WeddingCameraRoll::chronological`: by
// capture time, equal times by photo id in plain text order. Pure; safe on any thread.
QList<QList<QString>> inCaptureOrder(QList<RollSequence> sequences);
