#pragma once

#include "delivery/DeliveryAttempt.h"
#include "delivery/ExportRun.h"
#include "delivery/InPlaceXMPSync.h"
#include "library/ProjectIntake.h"
#include "model/ScanServices.h"
#include "model/WeddingJob.h"
#include "scan/Scan.h"

#include <functional>

// What the controller asks of the layers around it besides the project library, which it calls
// directly: storing a saved job, proposing the selection of a finished job without a plan, preparing an
// import, scanning a project, delivering it, writing its marks beside the originals and refreshing its
// analysis for a rescreen. Tests replace them to count, hold or fail the calls.
//
// Thread contract: `save` runs on the save queue's worker thread (and under a flush, while the main thread
// waits); `propose` runs on the main thread, and copies of it on the rescreen preview's worker threads;
// `intake`, `scan` (with `scanEnvironment`), `deliver`, `syncXMP` and `refreshTechnical` run in background
// tasks, and so do the people suggestions of `scanEnvironment` after a refresh. All throw their failures.
struct DeskServices {
    using Scan = std::function<WeddingJob(const WeddingJob &job, const Intake::ScanEnvironment &environment,
        const Intake::ScanProgress &progress, const std::function<bool()> &cancelled,
        const Intake::ScanPreviews &previews)>;
    // (done, total, current line), called on the working thread.
    using Progress = std::function<void(int done, int total, const QString &current)>;
    // Delivery::exportReviewed with these progress and cancellation tests.
    using Deliver = std::function<Delivery::Attempt(const WeddingJob &job, const QUrl &to,
        const Delivery::ExportOptions &options, const std::optional<Delivery::Attempt> &retry,
        const Progress &progress, const std::function<bool()> &cancelled)>;
    // Delivery::syncXMPInPlace.
    using SyncXMP = std::function<Delivery::InPlaceXMPResult(
        const WeddingJob &job, const Delivery::InPlaceXMPOptions &options, const Progress &progress)>;
    // Intake::refreshTechnical with the program's vision; throws CancellationError when cancelled.
    using RefreshTechnical = std::function<WeddingJob(
        const WeddingJob &job, const Progress &progress, const std::function<bool()> &cancelled)>;

    // Stores one job as the new generation of its project, leaving the active project as it is.
    std::function<void(const WeddingJob &job)> save;
    ScanServices::Propose propose;
    // What preparing an import lists and recognises with.
    ProjectIntake::Services intake;
    // Scanning one project's job in the given environment (Intake::scan).
    Scan scan;
    Intake::ScanEnvironment scanEnvironment;
    Deliver deliver;
    SyncXMP syncXMP;
    RefreshTechnical refreshTechnical;

    // The project library's store, the selection engine (reusing its scoring between runs on one job whose
    // rules differ only in the quantity, Selection::ProposalReuse), the program's own import, scan, delivery,
    // XMP writer and refresh.
    static DeskServices standard();
};
