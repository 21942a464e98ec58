#include "workspace/DeskRuns.h"

void Desk::settleRuns()
{
    // Nothing is cut off: a delivery stops before its next file, a refresh before its next photo, and
    // the sync is only waited for. What they return is applied, and saved by the flush that follows.
    if (const std::shared_ptr<DeliveryRun> run = m_delivery) {
        run->task.cancel();
        run->task.waitForFinished();
        finishDelivery(run);
    }
    if (const std::shared_ptr<SyncRun> run = m_sync) {
        run->task.waitForFinished();
        finishSync(run);
    }
    if (const std::shared_ptr<RefreshRun> run = m_refresh) {
        run->task.cancel();
        run->task.waitForFinished();
        finishRefresh(run);
    }
}
