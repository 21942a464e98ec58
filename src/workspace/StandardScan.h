#pragma once

#include "scan/Scan.h"
#include "scan/TechnicalRefresh.h"

// The scan as the program runs it: the source listing, the project library's store for checkpoints,
// the per-photo read with the on-device vision and the group-eye check, the selection's grouping, the
// people suggestions of portrait jobs and the proposal.
//
// Thread contract: the environment may be copied to and used on any thread; its vision is process-wide,
// created on first use; the face models load once per process, in the background from the start of
// the first scan (or on the first request that needs them).
Intake::ScanEnvironment standardScanEnvironment();

// The vision of a rescreen's technical refresh: the same inspection and group-eye check as the scan's.
Intake::RefreshVision standardRefreshVision();
