#include "scan/ScanSettings.h"

#include "model/WeddingJob.h"
#include "model/Workspace.h"

#include <QDir>

#include <algorithm>

namespace Intake {

int scanWorkers(std::optional<int> concurrentReads)
{
    return std::clamp(concurrentReads.value_or(4), 1, 8);
}

int scanReadWindow(int workers)
{
    return std::max(12, 3 * workers);
}

ScanSettings scanSettings(const WeddingJob &job)
{
    ScanSettings settings;
    settings.previewFolder
        = QDir(Workspace::root().toLocalFile()).filePath(job.id.toString(QUuid::WithoutBraces).toUpper());
    settings.type = job.shootingType.value_or(ShootingType::wedding);
    settings.workers = scanWorkers(job.rules.concurrentReads);
    settings.readWindow = scanReadWindow(settings.workers);
    settings.refine = job.rules.inspectGroupFaces.value_or(false);
    return settings;
}

} // namespace Intake
