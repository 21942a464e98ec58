#pragma once

#include "model/ShootingType.h"
#include "model/WeddingMoment.h"

#include <optional>

struct Photo;

// Whether two photos show the same picture, the test that grows a burst or a run of similar frames one
// photo at a time. Face boxes are fractions of the image with the origin at the bottom-left; times are
// seconds; fingerprint distances count differing bits.
//
// Thread contract: pure functions over values, safe on any thread at the same time.
namespace Selection {

// The wedding moment a photo's own topics name (the first in identification order), if any.
std::optional<WeddingMoment> ownMoment(const Photo &photo);

// Whether `candidate` repeats `member`, a photo already in a group, in a shoot of kind `type`. Never for
// a photo that couldn't be read or is nearly blank, nor for another frame shape (aspects 0.08 apart).
// Product shots of other views, codes or folders, wedding frames of other moments and portraits from
// other folders are never similar. A frame and its flash-banded twin always are, and so are two frames
// of one rapid wedding burst (matchesImmediateBurst). Otherwise the faces must match in number, and
// each face of `member` must have a face of `candidate` in about the same place and width; a colour frame
// and its black-and-white version are similar without capture times (fingerprints within 4 bits, luma
// resemblance below 7). Everything else needs times at most 7 s apart, the same camera when both name
// one, the same main animal shape and size on animal shoots, and frames alike: fingerprints within 10
// bits and resemblance below 18, or within 8 bits and below 14 for product shots. The test is not
// symmetric: only the member's faces are looked for in the candidate.
bool similar(const Photo &member, const Photo &candidate, ShootingType type);

} // namespace Selection
