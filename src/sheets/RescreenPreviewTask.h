#pragma once

#include "model/Rules.h"
#include "model/ShootingType.h"
#include "workspace/RescreenPreview.h"

#include <QObject>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>

class Desk;
class QThreadPool;

// The rules and shooting type being edited in the rescreen sheet: the controller's `rules` and
// `selectedType`. Equal drafts have the same preview.
struct RescreenDraft {
    Rules rules;
    ShootingType type = ShootingType::wedding;

    bool operator==(const RescreenDraft &) const = default;

    static RescreenDraft of(const Desk &desk);
};

// The rescreen sheet's trial run, keyed by the draft. While running, every change of the draft (and the
// start) clears the preview and, when a job is open and the draft is usable, computes the preview of the
// new draft once the draft has stayed the same for `pause`: on a worker of `pool`, on copies of the job
// and the draft, with the controller's proposal function. An answer is kept only while its run is still
// the current one and the controller's draft still equals the one it was computed for.
//
// A computation that has started runs to its end (its answer is dropped when superseded); one still
// waiting in the pool when its run is superseded is taken back and never computes.
//
// Thread contract: main thread; computations run on `pool`'s threads and answer on the main thread.
class RescreenPreviewTask : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds pause { 150 };

    // `pool` defaults to the application's global pool.
    explicit RescreenPreviewTask(Desk &desk, QThreadPool *pool = nullptr, QObject *parent = nullptr);
    ~RescreenPreviewTask() override;

    // Starts a run for the draft now and follows its changes; `stop` drops the run and ignores changes.
    void start();
    void stop();

    // The last preview that matched the draft when it arrived; none while a run waits or computes.
    const std::optional<RescreenPreview> &preview() const { return m_preview; }
    // The preview is there and made for the controller's draft now.
    bool current() const;
    // The controller's draft is usable: its rules are valid once their note is read for its type.
    bool draftValid() const;

signals:
    // The preview was set or cleared.
    void previewChanged();

private:
    // Where a computation handed to the pool stands.
    enum class Stage { queued, started, takenBack };

    void followDraft();
    void restart();
    void compute();
    void takeBackQueued();
    void deliver(quint64 run, RescreenPreview preview);
    void setPreview(std::optional<RescreenPreview> preview);

    Desk &m_desk;
    QThreadPool *m_pool;
    QTimer m_wait;
    bool m_running = false;
    std::optional<RescreenDraft> m_key;
    quint64 m_run = 0; // one more for every restart and stop
    std::shared_ptr<std::atomic<Stage>> m_queued; // the last computation handed to the pool
    std::optional<RescreenPreview> m_preview;
};
