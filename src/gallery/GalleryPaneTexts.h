#pragma once

#include "model/GalleryStatus.h"
#include "model/ReviewTier.h"
#include "model/TechnicalIssue.h"
#include "model/Topic.h"

#include <QLocale>
#include <QString>

#include <optional>

struct GallerySections;

// The texts of the gallery pane's rows, made from the workspace's filters and the gallery it shows.
//
// Thread contract: plain values; any thread.
namespace GalleryPaneTexts {

// The pane's title: the topic filter's text when there is one, else the issue filter's title, else the
// status filter's ("全部已筛选" for every photo).
QString title(std::optional<Topic> topic, std::optional<TechnicalIssue> issue, GalleryStatus filter);

// The line under the title: the counts of what the gallery shows ("3 个场景 · 40 张连拍", "2 组 · 9 张",
// "1,234 张"), then, while it lists any photo, what the status filter means (" · 会进入交付文件夹").
// Photo, scene and similar-group counts are written in `locale` with its grouping; the review clusters'
// count in plain digits.
QString statusLine(GalleryStatus filter, const GallerySections &gallery, const QLocale &locale);

// The star filter's label: "星级" without a minimum, else "3 星及以上".
QString ratingTitle(int minimumRating);

// The select-all button: "全选" with nothing marked, else "取消全选 (5)"; and its tooltip.
QString selectAllTitle(qsizetype marked);
QString selectAllToolTip(qsizetype marked);

// The review tier filter's label: "全部优先级" without one, else the tier's title.
QString tierTitle(std::optional<ReviewTier> tier);

// The menu of suggested comparisons among kept photos ("已保留中建议对比 · 2 处"), and one of its entries
// (the first photo's name, " · 3 张").
QString suggestionsTitle(qsizetype groups);
QString suggestionEntry(const QString &firstName, qsizetype size);

} // namespace GalleryPaneTexts
