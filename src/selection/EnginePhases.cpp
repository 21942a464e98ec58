/*
 * Runs the engine as two tables of steps over one EngineState, split after the scoring so that a
 * scored state can be reused. scoredState creates the state and runs the first table;
 * proposeScored runs the second and writes the proposals. propose joins both halves for a single
 * run.
 */
#include "selection/EnginePhases.h"
#include "selection/Propose.h"
#include "selection/SameAngleExclusion.h"
#include "selection/WeddingCoverageProtection.h"

#include <utility>

namespace Selection {

namespace {

using Step = std::pair<EnginePhase, void (*)(EngineState &)>;

// Between the setup, which makes the state, and the writing, which hands back the result: the phases up to
// the scoring, then the rest.
constexpr Step throughScoring[] = {
    { EnginePhase::priorityFaces, matchPriorityFaces },
    { EnginePhase::technicalRouting, routeTechnicalRules },
    { EnginePhase::scoring, scoreAndRank },
};
// Array order is run order. The choice setup leads because it resets the counts and fixes the
// target that the final fill spends.
constexpr Step afterScoring[] = {
    { EnginePhase::choiceSetup, setUpChoice },
    { EnginePhase::sectionMinimums, fillSectionAndTopicMinimums },
    { EnginePhase::weddingCoverage, protectWeddingCoverage },
    { EnginePhase::preferences, applyPreferences },
    { EnginePhase::deliveryBudget, fillDeliveryBudget },
};

// An empty observer is skipped, which lets callers pass none.
void enter(const std::function<void(EnginePhase)> &observe, EnginePhase phase)
{
    if (observe)
        observe(phase);
}

} // namespace

EngineState scoredState(const WeddingJob &job, const std::function<void(EnginePhase)> &observe)
{
    enter(observe, EnginePhase::setup);
    EngineState state = setUp(job);
    for (const auto &[phase, step] : throughScoring) {
        enter(observe, phase);
        step(state);
    }
    return state;
}

void deriveAhead(EngineState &state)
{
    deriveAnglesAhead(state);
    deriveCoverageAhead(state);
}

// Takes the state by value, so the choices of one run do not reach a scored state the caller keeps
// for another.
std::map<QString, Proposal> proposeScored(EngineState state, const std::function<void(EnginePhase)> &observe)
{
    for (const auto &[phase, step] : afterScoring) {
        enter(observe, phase);
        step(state);
    }
    enter(observe, EnginePhase::writing);
    return writeProposals(state);
}

std::map<QString, Proposal> propose(const WeddingJob &job, const std::function<void(EnginePhase)> &observe)
{
    return proposeScored(scoredState(job, observe), observe);
}

std::map<QString, Proposal> propose(const WeddingJob &job)
{
    return propose(job, {});
}

} // namespace Selection
