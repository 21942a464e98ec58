#pragma once

#include "library/ProjectIntake.h"
#include "model/ScanServices.h"
#include "model/WeddingJob.h"
#include "scan/Scan.h"

#include <functional>

// What the controller asks of the layers around it besides the project library, which it calls
// directly: storing a saved job, proposing the selection of a finished job without a plan, preparing an
// import and scanning a project. Tests replace them to count, hold or fail the calls.
//
// Thread contract: `save` runs on the save queue's worker thread (and under a flush, while the main thread
// waits); `propose` runs on the main thread; `intake` and `scan` (with `scanEnvironment`) run in
// background tasks. All throw their failures.
struct DeskServices {
    using Scan = std::function<WeddingJob(const WeddingJob &job, const Intake::ScanEnvironment &environment,
        const Intake::ScanProgress &progress, const std::function<bool()> &cancelled,
        const Intake::ScanPreviews &previews)>;

    // Stores one job as the new generation of its project, leaving the active project as it is.
    std::function<void(const WeddingJob &job)> save;
    ScanServices::Propose propose;
    // What preparing an import lists and recognises with.
    ProjectIntake::Services intake;
    // Scanning one project's job in the given environment (Intake::scan).
    Scan scan;
    Intake::ScanEnvironment scanEnvironment;

    // The project library's store, the selection engine, the program's own import and scan.
    static DeskServices standard();
};
