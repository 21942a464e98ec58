#pragma once

#include "selection/EngineState.h"

// The last step of the delivery phase of the proposal engine, once the kept photos are fixed. A review
// photo one of whose replacement frames is now delivered becomes a similar alternate pointing to it. At
// a wedding, the best remaining review photo of a requested moment that nothing delivered, of a group
// line-up and of a moment sequence without a delivered photo becomes a priority review, its reason
// saying what it would cover.
//
// Thread contract: works only on the state it is given.
namespace Selection {

void reviewUncoveredCoverage(EngineState &state);

} // namespace Selection
