#include "selection/EnginePhases.h"
#include "selection/Propose.h"

#include <utility>

namespace Selection {

std::map<QString, Proposal> propose(const WeddingJob &job, const std::function<void(EnginePhase)> &observe)
{
    const auto enter = [&](EnginePhase phase) {
        if (observe)
            observe(phase);
    };
    // Between the setup, which makes the state, and the writing, which hands back the result.
    static constexpr std::pair<EnginePhase, void (*)(EngineState &)> steps[] = {
        { EnginePhase::priorityFaces, matchPriorityFaces },
        { EnginePhase::technicalRouting, routeTechnicalRules },
        { EnginePhase::scoring, scoreAndRank },
        { EnginePhase::choiceSetup, setUpChoice },
        { EnginePhase::sectionMinimums, fillSectionAndTopicMinimums },
        { EnginePhase::weddingCoverage, protectWeddingCoverage },
        { EnginePhase::preferences, applyPreferences },
        { EnginePhase::deliveryBudget, fillDeliveryBudget },
    };
    enter(EnginePhase::setup);
    EngineState state = setUp(job);
    for (const auto &[phase, step] : steps) {
        enter(phase);
        step(state);
    }
    enter(EnginePhase::writing);
    return writeProposals(state);
}

std::map<QString, Proposal> propose(const WeddingJob &job)
{
    return propose(job, {});
}

} // namespace Selection
