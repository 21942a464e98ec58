#pragma once

#include "model/Photo.h"
#include "selection/EngineState.h"
#include "selection/TechnicalTriage.h"

#include <QHash>
#include <QList>
#include <QString>

// The technical triage of one burst group's ranked photos against the whole group, extended by what only
// the group or the job's creative settings can tell, and the review notes the photographer reads.
namespace Selection {

// The technical triage of one photo with the run's own findings for it (tags, highlight class, sharper
// neighbour, priority faces, candid eyes) against `candidates`, under the effective rules, on the working
// copy of the job.
TechnicalTriage triageInRun(const EngineState &state, const Photo &photo, const QList<Photo> &candidates);

struct GroupTriage {
    QHash<QString, TechnicalTriage> verdicts; // per ranked photo, as extended
    QHash<QString, QList<QString>> reviewNotes; // the notes, then the verdict's reasons
};

// Triages every photo of `ranked` (the group's ranked photos, best first) with the group as its
// comparison set, then adds: on an animal job with at least two `usable` photos, a frame whose main
// animal is clearly softer than the burst's sharpest (below 0.68 x a peak of at least 14); a double
// exposure, a high-key frame or a wedding backstage frame that the rules ask to review. Notes: heavy
// clipping, a soft frame (worded for the type), black and white under a review rule. Each photo's issue
// list goes into the state's `issuesByID`.
GroupTriage triageGroup(EngineState &state, const QList<Photo> &ranked, const QList<Photo> &usable);

} // namespace Selection
