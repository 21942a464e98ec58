/*
 * Turns a job's rules into the bounded values one scan runs with.
 */
#include "scan/ScanSettings.h"

#include "model/EffectiveRules.h"

#include "model/ScanPreview.h"
#include "model/WeddingJob.h"

#include <algorithm>

namespace Intake {

int scanWorkers(std::optional<int> concurrentReads)
{
    // A rule of 0 gives 1 worker, 20 gives 8.
    return std::clamp(concurrentReads.value_or(4), 1, 8);
}

int scanReadWindow(int workers)
{
    return std::max(12, 3 * workers);
}

ScanSettings scanSettings(const WeddingJob &job)
{
    ScanSettings settings;
    settings.previewFolder = ScanPreview::folder(job.id);
    settings.type = type(job);
    settings.workers = scanWorkers(job.rules.concurrentReads);
    // Needs the clamped worker count set just above: 2 workers still get 12, 8 get 24.
    settings.readWindow = scanReadWindow(settings.workers);
    settings.refine = job.rules.inspectGroupFaces.value_or(false);
    return settings;
}

} // namespace Intake
