#include "selection/EnginePhases.h"
#include "selection/Propose.h"

namespace Selection {

void scoreAndRank(EngineState &) { }

void setUpChoice(EngineState &) { }

void fillSectionAndTopicMinimums(EngineState &) { }

void protectWeddingCoverage(EngineState &) { }

void applyPreferences(EngineState &) { }

void fillDeliveryBudget(EngineState &) { }

std::map<QString, Proposal> writeProposals(EngineState &state)
{
    return std::move(state.proposals);
}

std::map<QString, Proposal> propose(const WeddingJob &job, const std::function<void(EnginePhase)> &observe)
{
    const auto enter = [&](EnginePhase phase) {
        if (observe)
            observe(phase);
    };
    enter(EnginePhase::setup);
    EngineState state = setUp(job);
    enter(EnginePhase::priorityFaces);
    matchPriorityFaces(state);
    enter(EnginePhase::technicalRouting);
    routeTechnicalRules(state);
    enter(EnginePhase::scoring);
    scoreAndRank(state);
    enter(EnginePhase::choiceSetup);
    setUpChoice(state);
    enter(EnginePhase::sectionMinimums);
    fillSectionAndTopicMinimums(state);
    enter(EnginePhase::weddingCoverage);
    protectWeddingCoverage(state);
    enter(EnginePhase::preferences);
    applyPreferences(state);
    enter(EnginePhase::deliveryBudget);
    fillDeliveryBudget(state);
    enter(EnginePhase::writing);
    return writeProposals(state);
}

std::map<QString, Proposal> propose(const WeddingJob &job)
{
    return propose(job, {});
}

} // namespace Selection
