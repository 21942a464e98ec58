#pragma once

#include "model/Face.h"
#include "model/Photo.h"
#include "model/TechnicalIssue.h"
#include "model/Topic.h"
#include "selection/HighlightTreatment.h"

#include <QList>
#include <QString>

#include <optional>

struct Rules;
struct WeddingJob;

// What the technical triage of one readable photo found: the sentences the photographer reads, in a
// fixed order; the kinds of fault (eyes, focus, exposure, each at most once, in that order); the paths of
// candidate frames that show the same moment without those faults; and how the job's technical rules want
// the photo routed.
struct TechnicalTriage {
    QList<QString> reasons;
    QList<TechnicalIssue> issues;
    QList<QString> replacements;
    bool requestedReview = false; // a fault whose rule is "review"
    bool requestedExclusion = false; // a fault whose rule is "exclude" (glare alone never)
    bool evidenceNeedsReview = false; // a sharper neighbour, a black band or a near-white/black preview
                                      // under an automatic rule

    bool operator==(const TechnicalTriage &) const = default;
};

namespace Selection {

// Checks one readable photo for a sharper neighbouring frame, a near-white or near-black preview, a pure
// black band across one side, closed eyes (positions counted from the left over all faces), an open mouth,
// glare in the eyes, a soft main face, camera shake and a flash or light band, under the effective rules
// (`policy`) and the job's shooting type. `candidates` are frames the engine offers as replacements;
// `highlight`, `sharperNeighbor` (a file name), `priorityFaces` (faces of this photo) and `candidEyes`
// are what the engine computed for the photo beforehand. Replacements are only searched when something
// was found and nothing asks for review or exclusion.
//
// Pure; any thread.
TechnicalTriage triage(const Photo &photo, const QList<Photo> &candidates, const WeddingJob &job,
    const Rules &policy, const QList<Topic> &tags, HighlightTreatment::Kind highlight,
    const std::optional<QString> &sharperNeighbor, const QList<Face> &priorityFaces, bool candidEyes);

} // namespace Selection
