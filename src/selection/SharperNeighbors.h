#pragma once

#include "model/Photo.h"
#include "model/Topic.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

struct Rules;
struct WeddingJob;

// Frames that look soft beside a neighbour of the same camera, folder and framing. Neighbours are the
// frames within six places of a photo in the job's capture order; times are seconds; `tags` maps photo
// ids to their topics (an absent entry counts as none).
//
// Thread contract: pure functions over values, safe on any thread at the same time; nothing is cached.
namespace Selection {

// For every photo that no decision covers and whose own measurements would pass (readable, not blurred
// or smeared, dated, with a camera text, colour blocks and no chosen motion effect): the file name of a
// frame that shows it sharper. A faceless wedding frame (sharpness up to 17) first looks for a face-focus
// reference (missingFaceFocusReference); otherwise a frame below sharpness 14 takes the first neighbour
// that is at least 1.85 x as sharp and at least 10, taken within 2 s on the same camera, of the same size,
// colour kind, folder and face boxes, clean itself (no error, no failed vision, clipped below 0.7, no
// smear, no meaningful band), not excluded or sent to review by the photographer, of nearly the same
// fingerprint (16 bits) and colour blocks (below 7), and, on a product job, of the same product. Empty
// when the rules ignore focus faults or prefer blur.
QHash<QString, QString> sharperNeighbors(const WeddingJob &in, const Rules &rules,
    const QHash<QString, Photo> &byID, const QHash<QString, QList<Topic>> &tags);

// The neighbour that shows where a person was lost to blur in a faceless frame: two sharp frames among
// `neighbors` (a run in capture order, which may hold the photo itself) of the same camera, size, colour
// kind and folder, with faces, clean, not excluded or sent to review, that resemble the photo closely
// (within 2 s) or, for a very soft frame, loosely (within 45 s), and that show one face in the same place,
// the two either both within 2 s of the photo or taken on either side of it. Of the first such pair the
// one closer in time, the later on a tie. None for an undated photo or one whose tags mean a frame
// without people (still life, details, wedding details, empty decoration, venue).
std::optional<Photo> missingFaceFocusReference(const Photo &photo, const QList<Photo> &neighbors,
    const WeddingJob &job, const QHash<QString, QList<Topic>> &tags);

} // namespace Selection
