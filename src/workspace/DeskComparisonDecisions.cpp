/*
 * Turns a choice made while comparing photos into manual decisions on the job. Both entry points
 * return silently when their checks fail, edit a copy of the job, hand it to commitEdit, and then
 * publish a notice with the number of photos kept. That count reads statusByID after the commit,
 * so the order of those two steps matters.
 */
#include "workspace/Desk.h"

namespace {

// How many entries of the list the gallery now shows as kept, a repeated id once per entry.
qsizetype keptCount(const QList<QString> &comparing, const QHash<QString, GalleryStatus> &statusByID)
{
    return std::count_if(comparing.cbegin(), comparing.cend(),
        [&statusByID](const QString &id) { return statusByID.value(id) == GalleryStatus::keep; });
}

} // namespace

void Desk::replace(
    const QString &kept, const QString &candidate, const std::optional<QList<QString>> &compared)
{
    if (!m_job || m_busy || kept == candidate)
        return;
    // Without an explicit list, the candidate's own comparison photos are used; the same list
    // later supplies the count in the notice.
    const QList<QString> comparing = compared ? *compared : comparisonPhotos(candidate);
    if (!comparing.contains(kept) || !comparing.contains(candidate))
        return;
    const auto keptPhoto = m_photos.constFind(kept);
    const auto candidatePhoto = m_photos.constFind(candidate);
    if (keptPhoto == m_photos.cend() || candidatePhoto == m_photos.cend() || candidatePhoto->error)
        return;
    // The outgoing photo must have a status of keep, while a candidate with no status counts as
    // review and may come in.
    const auto keptStatus = statusByID.constFind(kept);
    if (keptStatus == statusByID.cend() || *keptStatus != GalleryStatus::keep
        || statusByID.value(candidate, GalleryStatus::review) == GalleryStatus::keep)
        return;

    // Edits go to a copy, so m_job stays unchanged until commitEdit receives the finished set.
    WeddingJob copy = *m_job;
    copy.decisions[kept] = ManualChoice::exclude;
    copy.decisions[candidate] = ManualChoice::keep;
    // Only the newest replacement of either photo counts.
    std::map<QString, QString> replacements = copy.manualReplacements.value_or(std::map<QString, QString>());
    // With A→B recorded, replacing B by C drops A→B and leaves B→C, so no photo appears in two
    // entries through this edit.
    std::erase_if(replacements, [&](const auto &entry) {
        return entry.first == kept || entry.first == candidate || entry.second == kept
            || entry.second == candidate;
    });
    replacements[kept] = candidate;
    copy.manualReplacements = std::move(replacements);
    if (copy.rules.useExplicitSwaps.value_or(false)) {
        QList<ExplicitSwap> swaps = copy.explicitSwaps.value_or(QList<ExplicitSwap>());
        // Only this pair is removed, in either direction, so reversing a swap leaves one entry for
        // it and swaps with other photos survive.
        swaps.removeIf([&](const ExplicitSwap &swap) {
            return (swap.chosen == candidate && swap.other == kept)
                || (swap.chosen == kept && swap.other == candidate);
        });
        swaps.append(ExplicitSwap { candidate, kept });
        copy.explicitSwaps = std::move(swaps);
    }
    // Names are read through the iterators before the commit, so nothing depends on them staying
    // valid afterwards.
    const QString notice = displayName(*candidatePhoto) + QStringLiteral(" 换入 · ") + displayName(*keptPhoto)
        + (compared ? QStringLiteral(" 换出 · 当前对比已留 ") : QStringLiteral(" 换出 · 本组已留 "));

    const Batch batch(*this);
    commitEdit(std::move(copy), { .clearsDelivery = true });
    assign(m_replacementNotice,
        notice + QString::number(keptCount(comparing, statusByID)) + QStringLiteral(" 张"),
        &Desk::replacementNoticeChanged);
}

void Desk::keepCompared(const QString &a, const QString &b, bool both, const QList<QString> &comparing)
{
    if (!m_job || m_busy || a == b || !comparing.contains(a) || !comparing.contains(b) || !isReadable(a)
        || !isReadable(b))
        return;
    WeddingJob copy = *m_job;
    copy.decisions[a] = ManualChoice::keep;
    // Photo a is kept either way; both decides only whether b stays or is excluded.
    copy.decisions[b] = both ? ManualChoice::keep : ManualChoice::exclude;
    const QString decided = both ? QStringLiteral("两张都留")
                                 : QStringLiteral("保留 ") + displayName(m_photos.value(a))
            + QStringLiteral(" · 移出 ") + displayName(m_photos.value(b));

    const Batch batch(*this);
    commitEdit(std::move(copy), { .clearsDelivery = true });
    assign(m_replacementNotice,
        decided + QStringLiteral(" · 当前对比已留 ") + QString::number(keptCount(comparing, statusByID))
            + QStringLiteral(" 张"),
        &Desk::replacementNoticeChanged);
}
