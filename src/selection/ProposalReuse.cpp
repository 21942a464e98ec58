#include "selection/ProposalReuse.h"

#include "model/EffectiveRules.h"
#include "selection/EnginePhases.h"

namespace Selection {

namespace {

// The job as the phases up to the scoring read it: without the quantity, which only later phases read.
WeddingJob scoringInputs(WeddingJob job)
{
    const Rules defaults;
    job.rules.quantity = defaults.quantity;
    job.rules.count = defaults.count;
    job.rules.upper = defaults.upper;
    return job;
}

} // namespace

ProposalReuse::ProposalReuse() = default;
ProposalReuse::~ProposalReuse() = default;

std::map<QString, Proposal> ProposalReuse::propose(const WeddingJob &job)
{
    WeddingJob key = scoringInputs(job);
    std::shared_ptr<const EngineState> scored;
    {
        const std::lock_guard lock(m_mutex);
        if (m_key == key)
            scored = m_scored;
    }
    if (!scored) {
        EngineState state = scoredState(job);
        deriveAhead(state);
        scored = std::make_shared<const EngineState>(std::move(state));
        const std::lock_guard lock(m_mutex);
        m_key = std::move(key);
        m_scored = scored;
    }
    // The kept state holds the rules of the job it was made for: these differ at most in the quantity.
    EngineState state = *scored;
    state.workingJob.rules = job.rules;
    state.rules = ::effectiveRules(job);
    return proposeScored(std::move(state));
}

} // namespace Selection
