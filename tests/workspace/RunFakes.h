/*
 * Stands in for the desk's slow background work, so that a test can stop a run midway and decide
 * how it ends. The test scripts an outcome, closes a gate and starts the run; the fake copies the
 * script, records the call, reports progress once and waits at the gate. Opening the gate, or
 * cancelling where the work allows it, lets the fake count itself as ended and then return or
 * throw. One mutex guards the script and the records, and each gate has its own.
 */
#pragma once

#include "QueueFixture.h"

#include "delivery/DeliveryAttempt.h"
#include "delivery/InPlaceXMPSync.h"
#include "model/CancellationError.h"
#include "model/CullError.h"
#include "workspace/Desk.h"

#include <QThread>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>

// A point background work waits at while the test holds it closed. Work that can be cancelled gives up
// waiting once its cancellation test answers true.
class Gate {
public:
    void close()
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
    }
    void open()
    {
        std::lock_guard lock(m_mutex);
        m_closed = false;
        m_changed.notify_all();
    }
    // Counts the arrival before waiting, so a test can poll arrivals() to learn that the work has
    // reached the gate. Cancelling notifies nobody, hence the wait in steps of 5 ms that asks
    // again each time. The test function runs with the gate's mutex held and must not call back
    // into this gate.
    void pass(const std::function<bool()> &cancelled = {})
    {
        std::unique_lock lock(m_mutex);
        ++m_arrivals;
        m_changed.notify_all();
        while (m_closed && !(cancelled && cancelled()))
            m_changed.wait_for(lock, std::chrono::milliseconds(5));
    }
    int arrivals()
    {
        std::lock_guard lock(m_mutex);
        return m_arrivals;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_closed = false;
    int m_arrivals = 0;
};

// One call of a fake run, as it was asked.
struct DeliveryCall {
    WeddingJob job;
    QUrl to;
    Delivery::ExportOptions options;
    std::optional<Delivery::Attempt> retry;
};

// Fakes of the delivery, the XMP sync and the technical refresh: each reports scripted progress, waits
// at its gate, then returns its scripted outcome or throws. The delivery throws the cancellation message
// when cancelled at the gate; the refresh throws CancellationError.
class RunFakes {
public:
    void install(DeskServices &services);

    Gate deliveryGate;
    Gate syncGate;
    Gate refreshGate;

    // Guards the members from here to `ended`. The counting methods lock it themselves, so a
    // caller that already holds it must not use them.
    std::mutex mutex;
    // Scripted outcomes (read when a call starts).
    Delivery::Attempt attempt;
    std::optional<QString> deliveryFailure;
    Delivery::InPlaceXMPResult syncResult;
    std::optional<QString> syncFailure;
    std::function<WeddingJob(WeddingJob)> refresh = [](WeddingJob job) { return job; };
    std::optional<QString> refreshFailure;
    // What was asked.
    QList<DeliveryCall> deliveries;
    QList<Delivery::InPlaceXMPOptions> syncs;
    QList<WeddingJob> refreshes;
    int suggestions = 0;
    // Calls that have returned or thrown.
    int ended = 0;

    int deliveryCount()
    {
        std::lock_guard lock(mutex);
        return int(deliveries.size());
    }
    int endedCount()
    {
        std::lock_guard lock(mutex);
        return ended;
    }
};

inline const QString cancelledDelivery
    = QStringLiteral("已取消本次导出（已复制的文件保留在目标目录，可按需清理）。");

// The installed functions keep a pointer to this object, so it must outlive the services and every
// run started through them.
inline void RunFakes::install(DeskServices &services)
{
    // Takes the mutex itself, so the fakes call it only after their own locked block has closed.
    const auto end = [this] {
        std::lock_guard lock(mutex);
        ++ended;
    };
    services.deliver
        = [this, end](const WeddingJob &job, const QUrl &to, const Delivery::ExportOptions &options,
              const std::optional<Delivery::Attempt> &retry, const DeskServices::Progress &progress,
              const std::function<bool()> &cancelled) {
              Delivery::Attempt outcome;
              std::optional<QString> failure;
              {
                  // Reads the script and records the call in one step. The lock is gone before the
                  // gate, so the test can look at the records while the run waits, and a script
                  // changed by then counts for the next call only.
                  std::lock_guard lock(mutex);
                  deliveries.append({ job, to, options, retry });
                  outcome = attempt;
                  failure = deliveryFailure;
              }
              progress(0, 7, QStringLiteral("IMG_0001.JPG"));
              deliveryGate.pass(cancelled);
              // Comes before the throws, so failed and cancelled runs count as ended too.
              end();
              // Cancellation is asked first and so wins over a scripted failure.
              if (cancelled())
                  throw CullError(cancelledDelivery);
              if (failure)
                  throw CullError(*failure);
              return outcome;
          };
    services.syncXMP = [this, end](const WeddingJob &, const Delivery::InPlaceXMPOptions &options,
                           const DeskServices::Progress &progress) {
        Delivery::InPlaceXMPResult outcome;
        std::optional<QString> failure;
        {
            std::lock_guard lock(mutex);
            syncs.append(options);
            outcome = syncResult;
            failure = syncFailure;
        }
        progress(16, 40, QStringLiteral("IMG_0016.JPG"));
        // No cancellation test is passed, so only open() releases a waiting sync.
        syncGate.pass();
        end();
        if (failure)
            throw CullError(*failure);
        return outcome;
    };
    services.refreshTechnical = [this, end](const WeddingJob &job, const DeskServices::Progress &progress,
                                    const std::function<bool()> &cancelled) {
        std::function<WeddingJob(WeddingJob)> change;
        std::optional<QString> failure;
        {
            std::lock_guard lock(mutex);
            refreshes.append(job);
            change = refresh;
            failure = refreshFailure;
        }
        progress(1, 3, QStringLiteral("IMG_0001.JPG"));
        refreshGate.pass(cancelled);
        end();
        if (cancelled())
            throw CancellationError();
        if (failure)
            throw CullError(*failure);
        // Runs the copied function without the lock, so it may itself use the counting methods.
        return change(job);
    };
    // Has no gate and does not raise `ended`; each call adds one empty group with a fresh id to
    // those the job has.
    services.scanEnvironment.services.suggest = [this](const WeddingJob &job, const std::function<bool()> &) {
        std::lock_guard lock(mutex);
        ++suggestions;
        QList<PeopleGroup> groups = job.peopleGroups.value_or(QList<PeopleGroup>());
        groups.append(PeopleGroup { QUuid::createUuid(), QStringLiteral("人物建议 1"), {} });
        return groups;
    };
}
