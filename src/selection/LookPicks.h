#pragma once

#include "selection/EngineState.h"

// The looks pass of the proposal engine: in a portrait job sorted into look folders, every look that no
// readable photo kept by decision covers gets its best candidate delivered, within the delivery limit,
// proposed at once as a keep that names the look's folder.
//
// Thread contract: works only on the state it is given.
namespace Selection {

void protectLooks(EngineState &state);

} // namespace Selection
