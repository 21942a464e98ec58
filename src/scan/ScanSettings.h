#pragma once

#include "model/ShootingType.h"

#include <QString>

#include <optional>

struct WeddingJob;

// What a scan derives from its job before it reads: where the scan previews go, the shooting type the
// reads and the grouping use, how many reads run at once and how far ahead of the next commit they may
// run. Pure values; the functions read the process environment (the data root) and nothing else.
namespace Intake {

struct ScanSettings {
    QString previewFolder; // local path: the data root plus the job id as upper-case UUID text
    ShootingType type = ShootingType::wedding;
    int workers = 4; // reads running at once
    int readWindow = 12; // most inputs started beyond the next record to commit
    bool refine = false; // run the high-resolution group-eye check

    bool operator==(const ScanSettings &) const = default;
};

// The rule's concurrentReads held to 1 to 8; 4 when absent.
int scanWorkers(std::optional<int> concurrentReads);
// Three inputs per worker, never fewer than 12.
int scanReadWindow(int workers);

ScanSettings scanSettings(const WeddingJob &job);

} // namespace Intake
