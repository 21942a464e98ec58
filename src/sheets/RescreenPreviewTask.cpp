/*
 * Computes a preview of the edited draft in the background and drops answers that come too late. A
 * draft change runs followDraft and restart, which clears the preview and arms a timer; its
 * timeout runs compute, and the worker's answer comes back through the event queue to deliver. Two
 * guards work together: m_run, raised by restart and stop, marks old answers, and the shared stage
 * lets a queued computation be cancelled without waiting for a worker.
 */
#include "sheets/RescreenPreviewTask.h"

#include "pages/SetupPage.h"
#include "workspace/Desk.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

RescreenDraft RescreenDraft::of(const Desk &desk)
{
    return { desk.rules(), desk.selectedType() };
}

RescreenPreviewTask::RescreenPreviewTask(Desk &desk, QThreadPool *pool, QObject *parent)
    : QObject(parent)
    , m_desk(desk)
    , m_pool(pool ? pool : QThreadPool::globalInstance())
{
    m_wait.setSingleShot(true);
    m_wait.setInterval(pause);
    connect(&m_wait, &QTimer::timeout, this, &RescreenPreviewTask::compute);
    connect(&desk, &Desk::rulesChanged, this, &RescreenPreviewTask::followDraft);
    connect(&desk, &Desk::selectedTypeChanged, this, &RescreenPreviewTask::followDraft);
}

RescreenPreviewTask::~RescreenPreviewTask()
{
    takeBackQueued();
}

void RescreenPreviewTask::start()
{
    m_running = true;
    restart();
}

void RescreenPreviewTask::stop()
{
    m_running = false;
    // An answer may already sit in the event queue; the raised number makes deliver drop it. The
    // last preview stays until the next start clears it.
    ++m_run;
    m_wait.stop();
    takeBackQueued();
    m_key.reset();
}

bool RescreenPreviewTask::current() const
{
    return m_preview && m_preview->rules == m_desk.rules() && m_preview->type == m_desk.selectedType();
}

bool RescreenPreviewTask::draftValid() const
{
    return SetupPage::rulesUsable(m_desk);
}

// The controller announces every assignment of the draft, an equal one too: only a new draft restarts.
void RescreenPreviewTask::followDraft()
{
    if (m_running && m_key != RescreenDraft::of(m_desk))
        restart();
}

void RescreenPreviewTask::restart()
{
    ++m_run;
    // Needed for the early return below: the timer armed for the draft before must not fire for an
    // unusable one.
    m_wait.stop();
    takeBackQueued();
    m_key = RescreenDraft::of(m_desk);
    setPreview(std::nullopt);
    if (!m_desk.job() || !draftValid())
        return;
    m_wait.start();
}

void RescreenPreviewTask::compute()
{
    if (!m_desk.job())
        return;
    auto stage = std::make_shared<std::atomic<Stage>>(Stage::queued);
    m_queued = stage;
    const QPointer<RescreenPreviewTask> back(this);
    // Job, draft and function are captured by value, so the worker reads neither m_desk nor m_key.
    // The key is set here: only restart arms the timer, and stop halts it before clearing the key.
    m_pool->start(
        [stage, back, run = m_run, job = *m_desk.job(), draft = *m_key, propose = m_desk.proposer()] {
            Stage expected = Stage::queued;
            if (!stage->compare_exchange_strong(expected, Stage::started))
                return;
            std::optional<RescreenPreview> preview;
            try {
                preview = RescreenPreview::of(job, draft.rules, draft.type, propose);
            } catch (...) {
                // The engine never throws; a run that fails anyway shows nothing rather than ending the
                // program.
                return;
            }
            // Queued on the application, which outlives the sheet: the pointer is read on the main thread
            // only.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [back, run, preview = std::move(*preview)]() mutable {
                    if (back)
                        back->deliver(run, std::move(preview));
                },
                Qt::QueuedConnection);
        });
}

void RescreenPreviewTask::takeBackQueued()
{
    if (!m_queued)
        return;
    Stage expected = Stage::queued;
    // Only one exchange away from queued can succeed. If the worker was first, this one fails and
    // the computation goes on; otherwise the worker finds takenBack and returns.
    m_queued->compare_exchange_strong(expected, Stage::takenBack);
    m_queued.reset();
}

void RescreenPreviewTask::deliver(quint64 run, RescreenPreview preview)
{
    if (run != m_run || preview.rules != m_desk.rules() || preview.type != m_desk.selectedType())
        return;
    setPreview(std::move(preview));
}

void RescreenPreviewTask::setPreview(std::optional<RescreenPreview> preview)
{
    if (!preview && !m_preview)
        return;
    m_preview = std::move(preview);
    emit previewChanged();
}
