/*
 * Secures a photo for the looks of a portrait job that no manual keep covers yet. protectLooks
 * sorts the state's candidate pool by look folder, skips the covered looks and offers the
 * candidates of the others to choose() until one is accepted. The pool must therefore be filled
 * before the call.
 */
#include "selection/LookPicks.h"

#include "model/FilePath.h"
#include "model/PhotoNames.h"
#include "selection/Choose.h"
#include "selection/DeliveryBudget.h"

namespace Selection {

namespace {

// The looks that a photo kept by decision covers: one without a record, or a readable one.
QSet<QString> confirmedLooks(const EngineState &state)
{
    QSet<QString> looks;
    for (const auto &[id, choice] : state.workingJob.decisions) {
        if (choice != ManualChoice::keep)
            continue;
        const auto photo = state.photosByID.constFind(id);
        // An unreadable photo cannot stand for its look, so the look stays open for a candidate.
        if (photo != state.photosByID.cend() && photo->error)
            continue;
        if (const std::optional<QString> folder = look(state.workingJob, id))
            looks.insert(*folder);
    }
    return looks;
}

} // namespace

void protectLooks(EngineState &state)
{
    const WeddingJob &job = state.workingJob;
    if (state.type != ShootingType::portrait || !job.lookFolders)
        return;
    QHash<QString, QList<QuotaCandidate>> byLook;
    // Candidates that belong to no look are left out and gain nothing here.
    for (const QuotaCandidate &candidate : std::as_const(state.candidatePool))
        if (const std::optional<QString> folder = look(job, candidate.id))
            byLook[*folder].append(candidate);
    const QSet<QString> confirmed = confirmedLooks(state);
    for (const QString &folder : *job.lookFolders) {
        if (confirmed.contains(folder))
            continue;
        // A look without candidates yields an empty list and is passed over.
        for (const QuotaCandidate &candidate : inCandidateOrder(byLook.value(folder))) {
            // A refused candidate gives way to the next one of the same look, and the first
            // accepted one ends the search.
            if (!choose(state, candidate, state.deliveryLimit))
                continue;
            // Replaces the earlier proposal, so the reason now names the look.
            state.proposals.insert_or_assign(candidate.id,
                Proposal { .state = ProposalState::keep,
                    .reason = QStringLiteral("造型保底 · ") + FilePath::lastComponent(folder) });
            break;
        }
    }
}

} // namespace Selection
