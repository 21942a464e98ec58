#pragma once

#include "selection/EngineState.h"

// The same-angle pass of the proposal engine: many frames taken over minutes from one camera position
// slip past the burst groups, so each same-angle group leaves room for a limit of photos, the
// photographer's own keeps included, and the candidates beyond that room are set aside in
// `angleExcluded` with the limit that set them aside. `choose` refuses them from then on.
//
// Thread contract: works only on the state it is given.
namespace Selection {

// Runs once, right after the candidate pool is built; does nothing when the rules allow no photo per
// angle or the type is commerce, animal or plant. Without a set same-angle limit the groups first lose
// their ids without a photo and their creative keeps, and the limit rises to the group-portrait limit of
// a people group among them and, at weddings, to their moment minimums.
void excludeSameAngles(EngineState &state);
// The same-angle groups of the photos into `state.ahead`; nothing when the pass does nothing.
void deriveAnglesAhead(EngineState &state);

// The order within one same-angle group, best first: in two people groups whose eyes count, the
// priority faces' eyes and then all subjects' eyes; wanted before unwanted; the local score; the
// priority; then the group and the id. Without a photo for either, the priority and then group and id.
bool sameAngleBefore(const EngineState &state, const QuotaCandidate &x, const QuotaCandidate &y);

} // namespace Selection
