#include "workspace/Desk.h"

#include "workspace/DeskReturn.h"
#include "workspace/ErrorDescription.h"

namespace {

// A burst of edits costs one write: each new change replaces a save that has not started yet.
constexpr std::chrono::milliseconds saveDelay { 300 };

const QString saveFailed = QStringLiteral("无法保存变更。\n");

} // namespace

void Desk::scheduleSave(const WeddingJob &job)
{
    const quint64 generation = ++saveGeneration;
    pendingSave = std::make_shared<const WeddingJob>(job);
    if (saveWorkItem)
        saveWorkItem->cancel();
    saveWorkItem = SaveQueue::shared().submitAfter(
        saveDelay, [save = m_services.save, job = pendingSave, generation, back = DeskReturn(this)] {
            std::exception_ptr failure;
            try {
                save(*job);
            } catch (...) {
                failure = std::current_exception();
            }
            back.post([generation, failure](Desk &desk) { desk.finishSave(generation, failure); });
        });
}

void Desk::finishSave(quint64 generation, const std::exception_ptr &failure)
{
    // Only the newest save speaks for the pending job; a flush or a deletion has taken it over already
    // when none is pending.
    if (generation != saveGeneration || !pendingSave)
        return;
    if (failure)
        setError(saveFailed + errorDescription(failure));
    else
        pendingSave.reset();
}

bool Desk::flushPendingSave()
{
    return !flush();
}

std::optional<QString> Desk::flush()
{
    if (saveWorkItem) {
        saveWorkItem->cancel();
        saveWorkItem.reset();
    }
    if (!pendingSave)
        return std::nullopt;
    std::shared_ptr<const WeddingJob> job = std::exchange(pendingSave, nullptr);
    std::exception_ptr failure;
    try {
        SaveQueue::shared().sync([&] { m_services.save(*job); });
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        return std::nullopt;
    // Kept for the next flush: the open job may be replaced next, and then this is its only copy.
    pendingSave = std::move(job);
    const QString message = saveFailed + errorDescription(failure);
    setError(message);
    return message;
}
