#include "workspace/DeskServices.h"

#include "library/ProjectLibrary.h"
#include "selection/Propose.h"
#include "workspace/StandardScan.h"

DeskServices DeskServices::standard()
{
    DeskServices services;
    services.save = [](const WeddingJob &job) { ProjectLibrary::importProjects({ job }); };
    services.propose = Selection::propose;
    services.intake = ProjectIntake::Services::standard();
    services.scan = [](const WeddingJob &job, const Intake::ScanEnvironment &environment,
                        const Intake::ScanProgress &progress, const std::function<bool()> &cancelled,
                        const Intake::ScanPreviews &previews) {
        return Intake::scan(job, environment, progress, cancelled, previews);
    };
    services.scanEnvironment = standardScanEnvironment();
    return services;
}
