/*
 * Maps the running operation to the button and the counting unit that the progress views show. The
 * functions keep no state, and an empty `work` matches none of the cases, so it yields no button
 * and the default unit.
 */
#include "pages/ProgressWork.h"

namespace ProgressWork {

namespace {

bool isExport(const std::optional<BusyWork> &work)
{
    return work == BusyWork::fastExport || work == BusyWork::verifiedExport;
}

} // namespace

// Exports get no button here, unlike on the page.
std::optional<ProgressButton> stripButton(const std::optional<BusyWork> &work)
{
    if (work == BusyWork::scan)
        return ProgressButton { QStringLiteral("暂停筛选"), ProgressAction::stop };
    if (work == BusyWork::technicalRefresh)
        return ProgressButton { QStringLiteral("取消补查"), ProgressAction::stop };
    return std::nullopt;
}

// For a scan the wording differs from the strip's, but the action is the same `stop`.
std::optional<ProgressButton> pageButton(const std::optional<BusyWork> &work)
{
    if (work == BusyWork::scan)
        return ProgressButton { QStringLiteral("暂停扫描"), ProgressAction::stop };
    if (work == BusyWork::technicalRefresh)
        return ProgressButton { QStringLiteral("取消补查"), ProgressAction::stop };
    if (isExport(work))
        return ProgressButton { QStringLiteral("取消导出"), ProgressAction::cancelExport };
    return std::nullopt;
}

QString unit(const std::optional<BusyWork> &work)
{
    return isExport(work) ? QStringLiteral("个文件") : QStringLiteral("张");
}

} // namespace ProgressWork
