#pragma once

#include "model/Rules.h"
#include "model/ShootingType.h"

struct WeddingJob;

// The job-wide settings every consumer works from. Pure functions over values; any thread may call them
// on its own copy of a job.

// The job's shooting type; a job without one counts as a wedding.
ShootingType type(const WeddingJob &job);

// The job's rules after its note is interpreted for its type: what the selection, the checks, the
// coverage and the delivery read. The stored rules keep the photographer's own settings.
Rules effectiveRules(const WeddingJob &job);

// Carries the rules' group-face setting onto the photos whose group-eye check has run: they use the
// check's refined eye verdicts exactly when `inspectGroupFaces` is set to true. Other photos keep theirs.
void applyEyeSettings(WeddingJob &job);
// Whether `applyEyeSettings` would change a photo of the job.
bool eyeSettingsPending(const WeddingJob &job);
