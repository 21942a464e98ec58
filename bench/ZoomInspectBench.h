#pragma once

#include <QString>

// The focus inspector timed on camera originals (zoom ORIGINALS): the folder's photos (24-megapixel JPEGs
// from tools/make-bench-jpegs) are scanned into a temporary data root of the bench's own, never the
// user's, and the inspector is opened on each of the project's first ten photos in turn. Prints four
// medians over those photos, each from the sheet made to its crop painted with the photo's 4800-pixel detail:
//     inspect cold\t<ms> ms     the preview caches empty: the detail decoded from the original;
//     inspect disk\t<ms> ms     the memory cache empty, the detail read from the disk cache;
//     inspect memory\t<ms> ms   the detail in the memory cache;
//     inspect step\t<ms> ms     P (keep) on a photo until the next photo's crop is painted, the caches
//                               empty, as on a first pass through a fresh scan.
// Returns the exit status: 0, or 1 when the folder holds fewer than two photos or can't be scanned.
int benchInspector(const QString &originals);
