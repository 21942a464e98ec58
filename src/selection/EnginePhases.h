#pragma once

#include "model/Proposal.h"
#include "model/WeddingJob.h"
#include "selection/EngineState.h"

#include <QString>

#include <functional>
#include <map>

// The ten phases of the proposal engine, in the order they run. Each reads what the earlier ones left in
// the working state and adds to it; none of them reads the caller's job.
//
// Thread contract: each call works only on the state it is given.
namespace Selection {

enum class EnginePhase {
    setup,
    priorityFaces,
    technicalRouting,
    scoring,
    choiceSetup,
    sectionMinimums,
    weddingCoverage,
    preferences,
    deliveryBudget,
    writing,
};

// Phase 1: the working copy (eye settings applied, scenery bands dropped), the effective rules and the
// type, and the per-photo maps every later phase reads.
EngineState setUp(const WeddingJob &job);
// Phase 2: the matched priority faces per photo and the photos whose closed-looking eyes are candid.
void matchPriorityFaces(EngineState &state);
// Phase 3: the photos whose faults fall under a keep, review or exclude rule get a routed choice in the
// working job's decisions and a proposal of their own.
void routeTechnicalRules(EngineState &state);
// Phase 4: the group walk that scores, ranks and first proposes every grouped photo.
void scoreAndRank(EngineState &state);
// Phase 5: the candidate pool, the delivery target and limit, the exclusions and the moment minimums.
void setUpChoice(EngineState &state);
// Phase 6: section and topic minimums.
void fillSectionAndTopicMinimums(EngineState &state);
// Phase 7: the wedding coverage.
void protectWeddingCoverage(EngineState &state);
// Phase 8: looks and subject preferences.
void applyPreferences(EngineState &state);
// Phase 9: the rest of the budget, the kept photos and the priority review.
void fillDeliveryBudget(EngineState &state);
// Phase 10: the finished proposals.
std::map<QString, Proposal> writeProposals(EngineState &state);

// Phases 1 to 4: the state the scoring leaves. What they make depends on the job and on its effective
// rules except the quantity (its mode, count and upper bound), which only the later phases read.
EngineState scoredState(const WeddingJob &job, const std::function<void(EnginePhase)> &observe = {});
// What phases 5 to 10 derive from the photos and their tags alone, derived into `state.ahead` for a
// scored state that serves several runs.
void deriveAhead(EngineState &state);
// Phases 5 to 10 on the state the scoring left.
std::map<QString, Proposal> proposeScored(
    EngineState state, const std::function<void(EnginePhase)> &observe = {});

// The engine with an observer told of each phase just before it runs.
std::map<QString, Proposal> propose(const WeddingJob &job, const std::function<void(EnginePhase)> &observe);

} // namespace Selection
