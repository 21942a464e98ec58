#pragma once

struct Photo;

namespace Selection {

// Whether two photos are frames of one rapid burst, so strictly alike that a small change of the people
// in them (a passer-by at the edge, a face the detector found in one frame only) doesn't set them apart:
// taken at most 0.5 s apart by one named camera into one folder, at the same size and colour kind, with
// faces in both; colour blocks alike as a whole (fingerprints within 10 bits, colour-aware resemblance
// at most 4) and cell by cell (no value more than 18 apart); the same confirmed wedding moments; and
// every face that is large enough to compare (80 preview pixels, previewFaceWidth) paired with exactly
// one face of the other frame in the same place and size, facing the same way (head turns less than
// 0.52 rad apart, an absent yaw counting as 0) with appearance hashes within 22 bits. Faces smaller
// than that may stay unpaired; at least one face of `b` must be paired.
//
// Only the similar-frame test of a wedding calls it. Pure; safe on any thread.
bool matchesImmediateBurst(const Photo &a, const Photo &b);

} // namespace Selection
