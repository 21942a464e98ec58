#pragma once

#include "model/Photo.h"

#include <functional>

// The parallel reading phase of a scan: inputs are read on a pool of workers and handed back strictly in
// input order.
//
// Threads: `read` runs on the workers of a pool named "Sorvani.ScanWorker", at most `workers` at once and
// never more than `readWindow` inputs beyond the next record to commit; it must not throw. `cancelled`
// and `commit` run only on the calling thread, never while the phase's lock is held. Before the function
// returns or throws, every read it started has ended.
namespace Intake {

struct ScanReadingPlan {
    int first = 0; // index of the first input to read
    int count = 0; // number of inputs
    int workers = 4;
    int readWindow = 12;
};

enum class ScanReadingEnd {
    allCommitted,
    cancelled, // asked to stop; records read but not committed were dropped
};

// Reads inputs first to count - 1 and commits their records in index order. Cancellation is polled at
// the start of every pass, in every 0.05-second wait and before each commit. An error thrown by `commit`,
// by `cancelled` or (against its contract) by `read` stops the reading and is rethrown on the calling
// thread once the running reads have ended; nothing thrown ever reaches a worker thread's top.
ScanReadingEnd readInOrder(const ScanReadingPlan &plan, const std::function<Photo(int index)> &read,
    const std::function<bool()> &cancelled, const std::function<void(Photo &&record)> &commit);

} // namespace Intake
