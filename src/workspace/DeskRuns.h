#pragma once

#include "workspace/Desk.h"

#include <QFuture>

#include <exception>
#include <optional>

// The background runs of the controller's delivery, metadata sync and technical refresh: what each was
// started with and its outcome once its task has ended. The task writes the outcome, then hands the run
// back to the main thread; the main thread reads it only then, or after waiting for the task. A run is
// applied once, by whichever comes first (the hand-back, or the controller settling its runs when it
// goes).

struct Desk::DeliveryRun {
    WeddingJob job;
    QUrl to;
    Delivery::ExportOptions options;
    std::optional<Delivery::Attempt> retry;
    std::optional<Delivery::Attempt> attempt;
    std::exception_ptr failure;
    QFuture<void> task;
};

struct Desk::SyncRun {
    WeddingJob job;
    Delivery::InPlaceXMPOptions options;
    std::optional<Delivery::InPlaceXMPResult> result;
    std::exception_ptr failure;
    QFuture<void> task;
};

struct Desk::RefreshRun {
    WeddingJob job;
    std::optional<WeddingJob> refreshed;
    std::exception_ptr failure;
    QFuture<WeddingJob> task;
};
