#pragma once

#include "selection/EngineState.h"

// The moment minimums of a wedding: the first pass to spend the delivery budget tops every moment of the
// day up towards its minimum, level by level, so that every moment short of photos gets its first one
// before any moment gets a second. Photos are chosen through `choose` under the delivery limit, so every
// group, same-angle and same-frame limit still holds; each is recorded in `momentPicks` with the moment
// that chose it. `candidatesByMoment` is kept for the section minimums.
//
// Thread contract: works only on the state it is given.
namespace Selection {

// Runs once, after the choice counts and the delivery limit are fixed; does nothing for other types.
// Each moment's list holds the pool candidates showing it, most moments still short of their minimums
// first (by the counts of the photographer's keeps), then in candidate order.
void fillMomentMinimums(EngineState &state);

} // namespace Selection
