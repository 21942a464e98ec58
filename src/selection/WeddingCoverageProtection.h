#pragma once

#include "selection/EngineState.h"

#include <QList>
#include <QtGlobal>

// The wedding coverage pass of the proposal engine: after the minimums, each group line-up, moment
// sequence, capture scene, shooting passage and ceremony composition that nothing delivered covers yet
// gets one representative, as far as the budget of its step allows, with a reason naming the unit's
// capture times and size. A unit is covered when one of its photos is chosen or kept by decision.
//
// Thread contract: works only on the state it is given.
namespace Selection {

// The indices that take `picks` units out of `count` spread evenly: the middle unit of each of `picks`
// equal slices, in increasing order (2 of 5 -> 1, 3). Empty unless 0 < picks <= count.
QList<qsizetype> spreadIndices(qsizetype count, qsizetype picks);

// The units the pass covers that depend on the photos and their tags alone (the shooting sequences,
// line-ups, capture scenes and ceremony compositions), into `state.ahead`; nothing when the pass does
// not run for the state's type and rules.
void deriveCoverageAhead(EngineState &state);

// The candidates of a unit of photo ids: those of `byID` whose id the unit holds, in the unit's order.
QList<QuotaCandidate> candidatesAmong(const QList<QString> &ids, const QHash<QString, QuotaCandidate> &byID);

} // namespace Selection
