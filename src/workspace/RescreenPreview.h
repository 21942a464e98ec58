#pragma once

#include "model/Proposal.h"
#include "model/Rules.h"
#include "model/ScanServices.h"
#include "model/ShootingType.h"
#include "model/WeddingJob.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <map>
#include <optional>

// The rescreen sheet's trial result for the open job: the draft type and rules it was made with (the
// rules as edited, before their note is read) and the proposal of a copy of the job carrying them, with
// what that proposal would keep. `jobID`, `type`, `rules` and `plan` are what applying the rescreen
// compares with the current draft and writes into the job; the counts and shortfalls are what the sheet
// shows.
struct RescreenPreview {
    QUuid jobID;
    ShootingType type = ShootingType::wedding;
    Rules rules;
    Rules effectiveRules; // `rules` after their note is read for `type`
    std::map<QString, Proposal> plan; // the new proposal of every photo the engine proposes for
    int kept = 0; // photos kept under the new plan
    int pending = 0; // photos awaiting review under the new plan
    int confirmedKeeps = 0; // kept photos the photographer confirmed as kept
    int removedFromKeeps = 0; // kept under the old plan, no longer under the new one
    int addedToKeeps = 0; // kept under the new plan, not under the old one
    QList<QString> topicShortfalls; // "<topic>还差 N 张", in the order of the type's themes

    bool operator==(const RescreenPreview &) const = default;

    // The trial run of `job` under the draft `rules` and `type`: a copy of the job with the draft rules and
    // the type (set even when the job had none) is proposed anew with `propose`; the old plan is the job's
    // stored one, or `propose` of the unchanged job without one. Statuses are gallery statuses, so a
    // photographer's decision outranks either plan and an unreadable photo is never kept. Calls `propose`
    // once, or twice without a stored plan, and throws only what it throws.
    //
    // Pure; any thread may call it on its own copies.
    static RescreenPreview of(
        const WeddingJob &job, const Rules &rules, ShootingType type, const ScanServices::Propose &propose);

    // How the kept count misses the quantity setting of `effectiveRules` (`Rules::countNotice`), followed
    // by what the photographer can do about too many or too few; none when it fits.
    std::optional<QString> notice() const;
};
