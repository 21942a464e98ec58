/*
 * Builds the Chinese labels of the gallery pane from plain values, keeping no state between calls.
 * The status line has the most parts: statusLine() writes the counts that suit the filter, then
 * adds the explanation from tail(). The other functions each choose between a text for "nothing
 * set" and one that carries the value.
 */
#include "gallery/GalleryPaneTexts.h"

#include "gallery/SectionHeaders.h"
#include "workspace/GallerySections.h"

namespace {

QString tail(GalleryStatus filter)
{
    // Without a default case, a compiler with switch warnings on can point out a status added
    // without a text. A value outside the cases gives an empty string.
    switch (filter) {
    case GalleryStatus::keep:
        return QStringLiteral(" · 会进入交付文件夹");
    case GalleryStatus::exclude:
        return QStringLiteral(" · 可随时恢复保留");
    case GalleryStatus::review:
        return QStringLiteral(" · 等你确认去留，可另存查看");
    case GalleryStatus::starred:
        return QStringLiteral(" · 1–5 星");
    case GalleryStatus::all:
        return QStringLiteral(" · 可按状态和主题复查");
    case GalleryStatus::burst:
        return QStringLiteral(" · 同一机位短间隔连续拍摄");
    case GalleryStatus::similar:
        return QStringLiteral(" · 跨拍摄段的相近画面");
    }
    return {};
}

} // namespace

namespace GalleryPaneTexts {

QString title(std::optional<Topic> topic, std::optional<TechnicalIssue> issue, GalleryStatus filter)
{
    if (topic)
        return rawValue(*topic);
    if (issue)
        return displayName(*issue);
    // `all` is the one status whose title is not its raw value.
    return filter == GalleryStatus::all ? QStringLiteral("全部已筛选") : rawValue(filter);
}

QString statusLine(GalleryStatus filter, const GallerySections &gallery, const QLocale &locale)
{
    // The locale groups the digits, so 1234 photos read "1,234" in an English locale.
    const QString photos = locale.toString(gallery.ids.size());
    QString line;
    switch (filter) {
    case GalleryStatus::burst:
        line = locale.toString(gallery.scenes.size()) + QStringLiteral(" 个场景 · ") + photos
            + QStringLiteral(" 张连拍");
        break;
    case GalleryStatus::similar:
        line = locale.toString(gallery.similarGroups.size()) + QStringLiteral(" 组 · ") + photos
            + QStringLiteral(" 张");
        break;
    case GalleryStatus::review:
        line = QString::number(gallery.reviews.size()) + QStringLiteral(" 组 · ") + photos
            + QStringLiteral(" 张");
        break;
    // Keep, exclude, starred and all show the photo count alone.
    default:
        line = photos + QStringLiteral(" 张");
    }
    // An empty list ends at its counts: keep gives "0 张", while 40 kept photos give "40 张 ·
    // 会进入交付文件夹".
    if (!gallery.ids.isEmpty())
        line += tail(filter);
    return line;
}

QString ratingTitle(int minimumRating)
{
    // Zero and negative values both mean no minimum.
    return minimumRating <= 0 ? QStringLiteral("星级") : QStringLiteral("%1 星及以上").arg(minimumRating);
}

QString selectAllTitle(qsizetype marked)
{
    // A single marked photo is enough to turn the button into the one that clears, even if the
    // rest of the list is unmarked.
    return marked == 0 ? QStringLiteral("全选") : QStringLiteral("取消全选 (%1)").arg(marked);
}

QString selectAllToolTip(qsizetype marked)
{
    return marked == 0 ? QStringLiteral("全选当前列表（Ctrl+A）")
                       : QStringLiteral("取消全选（Ctrl+D 或 Esc）");
}

QString tierTitle(std::optional<ReviewTier> tier)
{
    return tier ? reviewTierTitle(*tier) : QStringLiteral("全部优先级");
}

QString suggestionsTitle(qsizetype groups)
{
    // The count is written as given, zero included; GalleryPane hides the suggestions row when
    // there are no groups.
    return QStringLiteral("已保留中建议对比 · %1 处").arg(groups);
}

QString suggestionEntry(const QString &firstName, qsizetype size)
{
    return firstName + QStringLiteral(" · ") + QString::number(size) + QStringLiteral(" 张");
}

} // namespace GalleryPaneTexts
