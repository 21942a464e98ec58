#pragma once

#include "delivery/ExportScope.h"
#include "workspace/GalleryFilter.h"

#include <QString>

// The export scope as the gallery's filters give it, and the short name of those filters on the export
// button. Pure functions over values; any thread.
namespace ExportScopes {

// Whether a photo of `stars` (0 to 5) passes the star rule.
bool passes(const ExportRating &rating, int stars);

// The scope of the status, star, colour, topic and format filters; the gallery's other filters (review
// tier, deferred reviews, issue, frame, image colour, look, people, coverage, search) are not carried.
ExportScope scope(const GalleryFilterKey &filters);

// "全部", "已保留", "已保留 · 3 星+" ...: up to two parts of the filters joined by " · ", or "当前筛选"
// for three parts or more, or for any filter the name can't show (coverage, person, unassigned people,
// search text).
QString name(const GalleryFilterKey &filters);

} // namespace ExportScopes
