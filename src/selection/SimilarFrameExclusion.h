#pragma once

#include "selection/EngineState.h"

// The similar-groups pass of the proposal engine: near-identical wedding frames that fall into different
// burst groups. The photographer's readable keeps and then the candidates that may be delivered, best
// first, are handed to the cross-group frame finder; each photo that repeats an earlier one is recorded
// in `sameFrameOf`, and `checkSameFrame` makes `choose` compare every later wedding pick with the frames
// already delivered.
//
// Thread contract: works only on the state it is given.
namespace Selection {

// Runs once, after the same-angle pass; only at a wedding allowing one photo per angle whose groups the
// photographer has not edited. Candidates set aside by the same-angle pass and those whose traits or
// minimums ask for more frames take no part.
void excludeSimilarFrames(EngineState &state);

// The order of the candidates handed on, best first: group leads first; wanted before unwanted; then,
// for two photos, the priority faces' eyes and all subjects' eyes (unless the eye rule is ignored), the
// subject detail or else the sharpness (unless the focus rule is ignored or blur is preferred), the
// priority, then the group and the id. Without a photo for either, the priority and then group and id.
bool similarGroupsBefore(const EngineState &state, const QuotaCandidate &x, const QuotaCandidate &y);

} // namespace Selection
