/*
 * Turns coverage facts into the finished texts and menu rows of the bar, without touching any
 * widget or the workspace. The pass over the moments comes first, since the sets it builds decide
 * which moments become candidates or count as unplaced. Missing texts gather from moments and
 * sections and are sorted, deduplicated and joined near the end.
 */
#include "pages/CoverageBarItems.h"

#include "model/PlainTextOrder.h"

#include <QSet>

#include <algorithm>

namespace {

QString joined(const QList<WeddingMoment> &moments)
{
    QStringList texts;
    for (WeddingMoment moment : moments)
        texts.append(rawValue(moment));
    return texts.join(QStringLiteral("、"));
}

} // namespace

CoverageBarItems coverageBarItems(const CoverageFacts &facts)
{
    CoverageBarItems items;

    // `covered` holds each moment with an entry, `seen` only those whose entry has photos.
    QSet<WeddingMoment> seen;
    QSet<WeddingMoment> covered;
    for (const MomentCoverage &entry : facts.moments) {
        covered.insert(entry.moment);
        if (!entry.photos.isEmpty())
            seen.insert(entry.moment);
        // An id without a recorded status counts as kept, so it does not raise the review number.
        const auto review = std::count_if(entry.photos.cbegin(), entry.photos.cend(), [&](const QString &id) {
            return facts.statusByID.value(id, GalleryStatus::keep) == GalleryStatus::review;
        });
        items.momentRows.append({ QStringLiteral("%1 · 拍到 %2 · 已留 %3 · 待复核 %4 · 至少留 %5")
                                      .arg(rawValue(entry.moment))
                                      .arg(entry.photos.size())
                                      .arg(entry.kept)
                                      .arg(review)
                                      .arg(entry.requested),
            entry.photos, !entry.photos.isEmpty() });
        // A moment that has met or passed its request adds nothing. With 6 requested and 4 kept,
        // both the fill row and the missing text say 2.
        if (entry.requested > entry.kept) {
            const int missing = entry.requested - entry.kept;
            items.fillRows.append({ QStringLiteral("%1 · 缺 %2 张").arg(rawValue(entry.moment)).arg(missing),
                entry.moment, missing });
            items.missing.append(QStringLiteral("%1 %2 张").arg(rawValue(entry.moment)).arg(missing));
        }
    }
    // Entries with 12, 0 and 3 photos give 2 here, though all three have a row; the empty one is
    // disabled.
    items.checkTitle = QStringLiteral("环节检查 · 已识别 %1 项").arg(seen.size());

    QSet<WeddingMoment> sequenced;
    for (const WeddingSequenceCoverage &sequence : facts.sequences) {
        if (sequence.moment && !seen.contains(*sequence.moment))
            sequenced.insert(*sequence.moment);
    }
    QList<WeddingMoment> unplaced;
    // Walking all cases fixes the order of the rows, whatever order the sequences came in. A
    // moment with an empty entry and a matching sequence gets both a disabled row and a candidate
    // row.
    for (WeddingMoment moment : allCases<WeddingMoment>()) {
        if (sequenced.contains(moment))
            items.candidateRows.append({ QStringLiteral("核对可能的") + rawValue(moment), moment });
        else if (!covered.contains(moment))
            unplaced.append(moment);
    }
    if (!unplaced.isEmpty())
        items.unplaced = QStringLiteral("未确认 · ") + joined(unplaced);

    if (!facts.unkeptGroups.isEmpty()) {
        // Counts all groups, including those skipped below, so it can exceed the number of rows.
        items.groupsTitle = QStringLiteral("多人同框未留 · %1 组").arg(facts.unkeptGroups.size());
        for (const PhotoGroup &group : facts.unkeptGroups) {
            // front() below must not be called on an empty list.
            if (group.photos.isEmpty())
                continue;
            // Calling an empty std::function throws, so a missing displayName is treated like an
            // unknown name.
            const std::optional<QString> name
                = facts.displayName ? facts.displayName(group.photos.front()) : std::nullopt;
            if (!name)
                continue;
            // One pass: a "%1" in a file name stays as written.
            items.groupRows.append(
                { QStringLiteral("%1 · %2 张 · 已留 0").arg(*name, QString::number(group.photos.size())),
                    group.photos });
        }
    }

    // std::unique drops only neighbouring duplicates, so the sort must come first and use the
    // matching comparison. If a moment and a section both report "敬茶 1 张", it appears once.
    items.missing.append(facts.sectionShortfalls);
    std::sort(items.missing.begin(), items.missing.end(), plainTextLess);
    items.missing.erase(std::unique(items.missing.begin(), items.missing.end(),
                            [](const QString &a, const QString &b) { return plainTextCompare(a, b) == 0; }),
        items.missing.end());
    if (!items.missing.isEmpty())
        items.missingText = QStringLiteral("待补 ") + items.missing.join(QStringLiteral("、"));

    if (facts.review >= 1)
        items.reviewTitle = QStringLiteral("查看待复核 · %1 张").arg(facts.review);
    return items;
}
