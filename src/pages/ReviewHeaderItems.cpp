/*
 * Computes the texts of the review header from a job, its counts and the last delivery, without
 * touching a widget or any shared state. The quantities use the effective rules, while the note's
 * visibility is judged by the job's own stored rules.
 */
#include "pages/ReviewHeaderItems.h"

#include "model/EffectiveRules.h"

#include <algorithm>

ReviewHeaderItems reviewHeaderItems(const WeddingJob &job, qsizetype analysed, int kept,
    const std::optional<QUrl> &result, const std::optional<Delivery::Attempt> &lastAttempt)
{
    const Rules rules = effectiveRules(job);
    ReviewHeaderItems items;
    items.analysed = QStringLiteral("已分析 %1 张").arg(analysed);
    items.quantity = QStringLiteral("%1 · 已留 %2 张").arg(rules.quantityLabel()).arg(kept);

    const auto unreadable = std::count_if(
        job.photos.cbegin(), job.photos.cend(), [](const Photo &photo) { return photo.error; });
    if (unreadable > 0)
        items.unreadable = QStringLiteral("%1 张读取失败").arg(unreadable);

    if (const std::optional<QString> notice = rules.countNotice(kept)) {
        // Alternates can make up what a target or a range lacks; a cap or a surplus only tells.
        const bool fillable
            = (rules.quantity == QuantityMode::target || rules.quantity == QuantityMode::range)
            && kept < rules.count;
        // For a target of 300 with 280 kept, the fill count is 20. At 300 kept `fillable` is
        // false, so a count offered is at least 1.
        if (fillable)
            items.notice = { *notice + QStringLiteral(" · 查看备选"), rules.count - kept };
        else
            items.notice = { *notice, std::nullopt };
    }
    if (job.rescreenChanges)
        items.rescreenChanges = QStringLiteral("重筛变化 %1").arg(job.rescreenChanges->size());
    // A switch that was never set counts as on.
    items.noteMenu = job.rules.usesNote.value_or(true) && !job.rules.note.trimmed().isEmpty();

    if (result) {
        const bool failed = lastAttempt && !lastAttempt->failures.empty();
        // Failures take precedence over warnings: a run with both offers the retry and the
        // unfinished title, and its warnings do not show here.
        if (failed) {
            items.retry = QStringLiteral("重试失败的 %1 个文件").arg(lastAttempt->failures.size());
            items.reveal = { QStringLiteral("查看未完成交付"), QStringLiteral("exclamationmark.circle") };
        } else if (lastAttempt && !lastAttempt->warnings.empty()) {
            items.reveal = { QStringLiteral("查看交付与标记提醒"), QStringLiteral("checkmark.seal") };
        } else {
            items.reveal = { QStringLiteral("查看上次交付"), QStringLiteral("checkmark.seal") };
        }
    }
    return items;
}
