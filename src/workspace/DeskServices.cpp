/*
 * Builds the working set of services by wrapping the library, intake, selection, scan and delivery
 * layers in callables. Calling standard() only prepares them: importing, scanning, proposing or
 * exporting starts when a caller invokes the member. Copies of the returned propose share one
 * ProposalReuse through its shared pointer, so what a rescreen keeps is common to them.
 */
#include "workspace/DeskServices.h"

#include "delivery/ExportRun.h"
#include "delivery/InPlaceXMPSync.h"
#include "library/ProjectLibrary.h"
#include "scan/TechnicalRefresh.h"
#include "selection/ProposalReuse.h"
#include "selection/Propose.h"
#include "workspace/StandardScan.h"

#include <memory>

DeskServices DeskServices::standard()
{
    DeskServices services;
    services.save = [](const WeddingJob &job) { ProjectLibrary::importProjects({ job }); };
    // The rescreen proposes the open job again under every draft of its rules; what the engine derived from
    // the inputs a draft leaves alone is kept from one run to the next.
    services.propose = [reuse = std::make_shared<Selection::ProposalReuse>()](
                           const WeddingJob &job) { return reuse->propose(job); };
    services.intake = ProjectIntake::Services::standard();
    services.scan = [](const WeddingJob &job, const Intake::ScanEnvironment &environment,
                        const Intake::ScanProgress &progress, const std::function<bool()> &cancelled,
                        const Intake::ScanPreviews &previews) {
        return Intake::scan(job, environment, progress, cancelled, previews);
    };
    services.scanEnvironment = standardScanEnvironment();
    services.deliver = [](const WeddingJob &job, const QUrl &to, const Delivery::ExportOptions &options,
                           const std::optional<Delivery::Attempt> &retry, const Progress &progress,
                           const std::function<bool()> &cancelled) {
        // A fresh value for each delivery, so the progress and cancellation tests of one run never
        // carry over to the next.
        Delivery::ExportServices run;
        run.progress = progress;
        run.cancelled = cancelled;
        return Delivery::exportReviewed(job, to, options, retry, run);
    };
    services.syncXMP
        = [](const WeddingJob &job, const Delivery::InPlaceXMPOptions &options, const Progress &progress) {
              // Hands over the plain engine function, not the reuse object above, so writing marks
              // neither reads nor disturbs what the rescreen keeps.
              return Delivery::syncXMPInPlace(job, options, progress, &Selection::propose);
          };
    // The vision is made once, here, and captured; later refreshes use that captured value.
    services.refreshTechnical = [vision = standardRefreshVision()](const WeddingJob &job,
                                    const Progress &progress, const std::function<bool()> &cancelled) {
        return Intake::refreshTechnical(job, progress, cancelled, vision);
    };
    return services;
}
