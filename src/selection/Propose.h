#pragma once

#include "model/Proposal.h"
#include "model/WeddingJob.h"

#include <QString>

#include <map>

namespace Selection {

// The proposal engine: the verdict for the photos of a job, keyed by photo id. Every photo that a group
// lists and the job holds gets one, and so does every photo that a technical rule routes; the others get
// none. Works on its own copy of the job under the effective rules; the caller's job is left as it was.
//
// Pure and never throws; any thread may call it on its own copy of a job.
std::map<QString, Proposal> propose(const WeddingJob &job);

} // namespace Selection
