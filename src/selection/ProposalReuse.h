#pragma once

#include "model/Proposal.h"
#include "model/WeddingJob.h"

#include <QString>

#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace Selection {

struct EngineState;

// The proposal engine over one job tried under several drafts of its rules (the rescreen's trial runs):
// what the phases up to the scoring make of a job, and what the later phases derive from its photos alone,
// is kept from the last call and used again when the next job is equal in everything those read, that is
// in everything but its rules' quantity (mode, count and upper bound). The kept state is keyed by those
// inputs themselves, so a result always equals `Selection::propose` of the same job.
//
// Thread contract: `propose` may be called from several threads at once; they share the one kept state.
class ProposalReuse {
public:
    ProposalReuse();
    ~ProposalReuse();
    ProposalReuse(const ProposalReuse &) = delete;
    ProposalReuse &operator=(const ProposalReuse &) = delete;

    std::map<QString, Proposal> propose(const WeddingJob &job);

private:
    std::mutex m_mutex;
    std::optional<WeddingJob> m_key; // the job the kept state was made from, its quantity cleared
    std::shared_ptr<const EngineState> m_scored;
};

} // namespace Selection
