/*
 * Builds the notice line by line from the sync's counts, and later derives the alert's title from
 * the notice text alone. The heading's opening words therefore carry the outcome, and the heading
 * must stay the first line.
 */
#include "workspace/SyncNotice.h"

#include <QStringList>

namespace {

// The two headings differ from their first character, so neither can be taken for the other by
// prefix.
const QString completedHeading = QStringLiteral("已完成 1 秒同步（标签格式：");
const QString incompleteHeading = QStringLiteral("1 秒同步未完成（标签格式：");

} // namespace

QString syncNotice(const Delivery::InPlaceXMPResult &result, XMPLabelPreset preset, int keepDefaultRating)
{
    // Failures and not one file written: nothing reached the Adobe applications, which must not read as
    // success.
    const bool incomplete
        = result.failedCount > 0 && result.writtenRAWCount == 0 && result.writtenJPGCount == 0;
    QStringList lines;
    lines.append(
        (incomplete ? incompleteHeading : completedHeading) + rawValue(preset) + QStringLiteral("）："));
    // Shown even at zero, unlike the JPG, skipped and failure lines, which appear only for a
    // positive count.
    lines.append(QStringLiteral("• RAW 同名 .xmp 写入 / 更新：%1 个（RAW 原片 100% 未改动）")
                     .arg(result.writtenRAWCount));
    if (result.writtenJPGCount > 0)
        lines.append(QStringLiteral("• JPG 头部 XMP 无损写入：%1 个（图像像素 100% 无损，Bridge 可直接显示）")
                         .arg(result.writtenJPGCount));
    if (result.skippedJPGCount > 0)
        lines.append(QStringLiteral("• 按设置跳过 JPG：%1 个").arg(result.skippedJPGCount));
    if (result.failedCount > 0) {
        // `mid` copes with fewer than three warnings. They are concatenated rather than passed
        // through `arg`, so a `%1` inside one stays as it is.
        lines.append(QStringLiteral("• 失败：") + QString::number(result.failedCount)
            + QStringLiteral(" 个（") + result.warnings.mid(0, 3).join(QStringLiteral("；"))
            + QStringLiteral("）"));
    }
    lines.append(QStringLiteral("打开 Adobe Bridge 或 Lightroom Classic 进入原目录，左侧按「")
        + QString::number(keepDefaultRating) + QStringLiteral(" 星及以上」或色标筛选即可直接开修。"));
    return lines.join(u'\n');
}

QString syncNoticeTitle(const QString &notice)
{
    return notice.startsWith(incompleteHeading) ? QStringLiteral("1 秒同步 Br / LR 未完成")
                                                : QStringLiteral("1 秒同步 Br / LR 完成");
}
