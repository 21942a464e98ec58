#pragma once

#include "model/Rules.h"

#include <QString>
#include <QtGlobal>

// The last phase of the proposal engine settles every candidate against the outcome of the choice (a
// quota's reason, a fill, or the reason it was left as an alternate), then lays the technical issues, the
// candid-expression note, the technical-rule proposals, the coverage marks, the fill scores and the
// replaced ids over the proposals. The phase itself is `writeProposals` (selection/EnginePhases.h).
//
// Thread contract: pure functions over the values they are given.
namespace Selection {

// Why a candidate left out by the delivery budget stays an alternate, given the rules' quantity and the
// number of photos kept: below the aim it is merely set aside for now, at or past a target or cap it can
// be swapped in by hand, and inside a range it may be kept by hand.
QString alternateReason(const Rules &rules, qsizetype kept);

} // namespace Selection
