/*
 * Builds the plain-text report of one delivery run as UTF-8: status and totals first, then the
 * per-moment figures for a wedding, then the failures and warnings. A photo counts as copied
 * according to the hashes recorded in the attempt, not according to the plan, so the figures show
 * what was really done. Both the review total and the per-moment counts go through that same test.
 */
#include "delivery/DeliveryOutcome.h"

#include "model/EffectiveRules.h"
#include "model/PhotoOriginals.h"
#include "model/PlainTextOrder.h"
#include "model/WeddingJob.h"
#include "selection/MomentCoverage.h"

#include <QHash>
#include <QStringList>

#include <algorithm>

namespace Delivery {

namespace {

// Whether every file of the photo that the format takes was copied (and it has at least one).
bool copied(const Photo &photo, const Outcome &outcome)
{
    bool any = false;
    for (const OriginalFile &original : originals(photo)) {
        if (!outcome.format.passes(original.path))
            continue;
        if (!outcome.attempt.hashes.count(original.path))
            return false;
        any = true;
    }
    return any;
}

QString number(qsizetype value)
{
    return QString::number(value);
}

// The map iterates in QString's own order, so the keys are sorted again to list the entries by
// plainTextLess.
QStringList sortedKeys(const std::map<QString, QString> &map)
{
    QStringList keys;
    for (const auto &[key, value] : map)
        keys.append(key);
    std::sort(keys.begin(), keys.end(), plainTextLess);
    return keys;
}

} // namespace

QByteArray rulesSummary(const WeddingJob &job, const Outcome &outcome)
{
    // Holds pointers into job.photos, which stays unchanged for the whole call.
    QHash<QString, const Photo *> photos;
    for (const Photo &photo : job.photos)
        photos.insert(photo.path, &photo);
    const auto copiedIDs = [&](const QList<QString> &ids) {
        QSet<QString> result;
        for (const QString &id : ids) {
            // An ID with no photo in the job gives a null pointer and is skipped. The set makes a
            // repeated ID count once.
            if (const Photo *photo = photos.value(id); photo && copied(*photo, outcome))
                result.insert(id);
        }
        return result;
    };
    qsizetype copiedOriginals = 0;
    for (const auto &[source, destination] : outcome.exportPaths)
        copiedOriginals += outcome.attempt.hashes.count(source);
    const QSet<QString> copiedReview = copiedIDs(outcome.review);

    const ShootingType shootingType = type(job);
    // Failures alone decide the status; a run with nothing but warnings still reads as complete.
    QString text = QStringLiteral("导出状态：")
        + (outcome.attempt.failures.empty() ? QStringLiteral("全部完成") : QStringLiteral("未全部完成"));
    text += QStringLiteral("\n拍摄类型：") + rawValue(shootingType);
    text += QStringLiteral("\n扫描底片：") + number(job.photos.size())
        + QStringLiteral(" 张\n复制并校验原始文件：") + number(copiedOriginals)
        + QStringLiteral(" 个\n另存待复核：") + number(copiedReview.size()) + QStringLiteral(" 张\n");
    // Hashes not matched by a source in exportPaths are counted as XMP files: 12 hashes with 10
    // matched originals print 2.
    if (outcome.copyExistingXMP)
        text += QStringLiteral("随 RAW 复制已有 XMP：")
            + number(qsizetype(outcome.attempt.hashes.size()) - copiedOriginals) + QStringLiteral(" 个\n");
    if (outcome.writeRatings)
        text += QStringLiteral("已写入星级或色标的 XMP：") + number(outcome.xmpWritten)
            + QStringLiteral(" 份\n");
    if (shootingType == ShootingType::wedding) {
        text += QStringLiteral("\n婚礼环节（拍摄和下限按项目，本次按已复制的照片计数）\n");
        // A set union, so a photo that is both kept and in review counts once for this run.
        const QSet<QString> delivered = copiedIDs(outcome.kept) + copiedReview;
        for (const MomentCoverage &coverage : momentCoverage(job, outcome.plan)) {
            // The gap stops at zero: 5 requested with 3 kept prints 2, while 5 requested with 7
            // kept prints 0 rather than -2.
            text += rawValue(coverage.moment) + QStringLiteral(" · 拍到 ") + number(coverage.photos.size())
                + QStringLiteral(" · 项目已留 ") + number(coverage.kept) + QStringLiteral(" · 下限 ")
                + number(coverage.requested) + QStringLiteral(" · 项目缺口 ")
                + number(std::max(0, coverage.requested - coverage.kept)) + QStringLiteral(" · 本次 ")
                + number(coverage.count(delivered)) + u'\n';
        }
    }
    for (const QString &key : sortedKeys(outcome.attempt.failures))
        text += QStringLiteral("失败 · ") + key + QStringLiteral(" · ") + outcome.attempt.failures.at(key)
            + u'\n';
    for (const QString &key : sortedKeys(outcome.attempt.warnings))
        text += QStringLiteral("标记提醒 · ") + key + QStringLiteral(" · ") + outcome.attempt.warnings.at(key)
            + u'\n';
    return text.toUtf8();
}

} // namespace Delivery
