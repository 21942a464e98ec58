#pragma once

#include "model/ScanServices.h"
#include "model/WeddingJob.h"

#include <functional>

// What the controller asks of the layers around it besides the project library, which it calls
// directly: storing a saved job and proposing the selection of a finished job without a plan. Tests
// replace them to count, hold or fail the calls.
//
// Thread contract: `save` runs on the save queue's worker thread (and under a flush, while the main thread
// waits); `propose` runs on the main thread. Both throw their failures.
struct DeskServices {
    // Stores one job as the new generation of its project, leaving the active project as it is.
    std::function<void(const WeddingJob &job)> save;
    ScanServices::Propose propose;

    // The project library's store and the selection engine.
    static DeskServices standard();
};
