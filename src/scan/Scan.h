#pragma once

#include "model/InputPhoto.h"
#include "model/Photo.h"
#include "model/ScanServices.h"
#include "model/ShootingType.h"
#include "model/WeddingJob.h"

#include <QList>
#include <QString>

#include <functional>

// The scan driver: turns one project's job into a scanned, grouped and proposed job.
//
// Threads: `scan` runs on its caller's background thread and blocks it until it returns. Reads run in
// parallel on the pool "Sorvani.ScanWorker" (see ScanReading.h); everything else, the progress, cancel
// and preview callbacks, the services and the reachability test, runs on the calling thread.
namespace Intake {

// Reads one input into its record: the input, the job's root folder and the preview folder (local
// paths), the input's index, the shooting type and whether to run the group-eye check. Intake::read with
// the program's vision requests; never throws (an unreadable picture comes back with `error` set).
using ScanRead = std::function<Photo(const InputPhoto &input, const QString &root,
    const QString &previewFolder, int index, ShootingType type, bool refine)>;

using ScanProgress = std::function<void(int done, int total, const QString &current)>;
using ScanPreviews = std::function<void(const QList<Photo> &committed)>;

// What the scan works with besides the job: the services of the layers above it, the per-photo read,
// and two stand-ins that tests replace (empty means the real one).
struct ScanEnvironment {
    ScanServices services;
    ScanRead read;
    // Whether the source folder is still there; by default, whether it exists as a folder.
    std::function<bool(const QString &folder)> reachable;
    // Monotonic seconds, for the 15-second checkpoints; by default a steady clock.
    std::function<double()> clock;
    // Gets ready what the reads will need (the vision models), once per process. The scan runs it on a
    // thread of its own from its start, while it lists the folder and reads the first photo, and waits
    // for it before it returns; empty: nothing to prepare. It must not throw.
    std::function<void()> prepare;
};

// Scans the job and returns it: finished, or unfinished after a cancellation. A cancelled scan saves what
// it committed and returns without error; every failure is thrown (CullError with a finished message,
// or the error of a service or of the file system, unchanged), after saving what the failure allows.
// `previews` (optional) receives newly committed readable photos that have a preview file: the first
// three one at a time, later ones in batches of 12.
WeddingJob scan(WeddingJob job, const ScanEnvironment &environment, const ScanProgress &progress,
    const std::function<bool()> &cancelled, const ScanPreviews &previews = {});

} // namespace Intake
