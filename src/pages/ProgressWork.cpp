#include "pages/ProgressTitle.h"

namespace ProgressTitle {

namespace {

bool isExport(const QString &title)
{
    return title == fastExport || title == verifiedExport;
}

} // namespace

std::optional<ProgressButton> stripButton(const QString &title)
{
    if (title == scan)
        return ProgressButton { QStringLiteral("暂停筛选"), ProgressAction::stop };
    if (title == refresh)
        return ProgressButton { QStringLiteral("取消补查"), ProgressAction::stop };
    return std::nullopt;
}

std::optional<ProgressButton> pageButton(const QString &title)
{
    if (title == scan)
        return ProgressButton { QStringLiteral("暂停扫描"), ProgressAction::stop };
    if (title == refresh)
        return ProgressButton { QStringLiteral("取消补查"), ProgressAction::stop };
    if (isExport(title))
        return ProgressButton { QStringLiteral("取消导出"), ProgressAction::cancelExport };
    return std::nullopt;
}

QString unit(const QString &title)
{
    return isExport(title) ? QStringLiteral("个文件") : QStringLiteral("张");
}

} // namespace ProgressTitle
