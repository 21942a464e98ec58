#pragma once

#include "model/SelectionChange.h"
#include "model/WeddingJob.h"

#include <QList>

// The delivery changes of a rescreen: each photo of `after`, in capture order, whose gallery status under
// its plan moved into or out of keep compared with `before` under its own plan (an absent plan counts as
// empty). Moves between exclude and review are not changes. Each entry carries the new proposal's
// comparison reference and reason (empty without a proposal). Pure; any thread.
QList<SelectionChange> rescreenChanges(const WeddingJob &before, const WeddingJob &after);
