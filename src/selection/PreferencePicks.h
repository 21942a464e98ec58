#pragma once

#include "model/Topic.h"
#include "selection/EngineState.h"

#include <QList>

// The subject-preference pass of the proposal engine: when the rules ask to keep more of some subjects or
// prefer double exposures, the wanted photos that show them are chosen before the general fill, up to a
// third of the room left below the delivery target, with a reason naming the preferred subjects.
//
// Thread contract: works only on the state it is given.
namespace Selection {

// The tags, in their order, that the rules prefer: a subject to keep more of, or a double exposure while
// double exposures are preferred.
QList<Topic> preferredTopics(const QList<Topic> &tags, const Rules &rules);

void preferSubjects(EngineState &state);

} // namespace Selection
