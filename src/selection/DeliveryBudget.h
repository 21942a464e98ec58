#pragma once

#include "model/Rules.h"
#include "selection/EngineState.h"

#include <QList>
#include <QtGlobal>

// How many photos a proposal run aims to deliver and may deliver at most, and the fill that spends what
// the quotas left of that aim: the best group leads spread over the whole shoot first, then the other
// leads, the other-colour companions, the wanted alternates and, when the rules ask to fill with similar
// frames, the rest.
//
// Thread contract: works only on the values it is given.
namespace Selection {

struct DeliveryBudget {
    qsizetype target = 0;
    qsizetype limit = 0;

    bool operator==(const DeliveryBudget &) const = default;
};

// The aim and the limit under the rules' quantity, from the natural count (leads, manual keeps,
// companions and wanted alternates) and the most that can be delivered (the pool and the manual keeps):
// no quantity aims at the natural count; a target aims at and stops at its count; a range pulls the
// natural count into itself and stops at its upper end; a cap aims at the natural count up to the cap.
DeliveryBudget deliveryBudget(const Rules &rules, qsizetype naturalCount, qsizetype available);

// Fixes the state's delivery target and limit once the candidate pool is built.
void fixDeliveryBudget(EngineState &state);

// The photos delivered so far: the readable manual keeps and the chosen photos.
qsizetype deliveredCount(const EngineState &state);

// The order in which candidates compete: higher priority first, then the earlier group, then the id in
// plain text order.
bool candidateBefore(const QuotaCandidate &a, const QuotaCandidate &b);
QList<QuotaCandidate> inCandidateOrder(QList<QuotaCandidate> candidates);

// The candidates in the order that gives every stretch of the shoot its best one before any stretch its
// second: the groups 0 to `within` - 1 are cut into `groupCount` equal stretches, each stretch ranks its
// candidates in candidate order, and all are offered by rank, equal ranks in candidate order.
QList<QuotaCandidate> preferRepresentatives(
    const QList<QuotaCandidate> &candidates, qsizetype within, qsizetype groupCount);

} // namespace Selection
