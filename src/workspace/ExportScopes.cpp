/*
 * Translates one snapshot of the gallery's filters in two independent ways: into the rule set an
 * export applies, and into a short label for the button. The label can mention filters the scope
 * doesn't carry, such as the issue or the look.
 */
#include "workspace/ExportScopes.h"

#include <QStringList>

namespace ExportScopes {

bool passes(const ExportRating &rating, int stars)
{
    switch (rating.kind) {
    case ExportRating::Kind::exact:
        return stars == rating.stars;
    case ExportRating::Kind::atLeast:
        return stars >= rating.stars;
    case ExportRating::Kind::any:
        return true;
    case ExportRating::Kind::rated:
        return stars != 0;
    }
    return false;
}

ExportScope scope(const GalleryFilterKey &filters)
{
    ExportScope scope;
    // Only these three statuses restrict the scope by status; burst, similar and starred become
    // the flags and the rating below, and all restricts nothing.
    switch (filters.status) {
    case GalleryStatus::keep:
    case GalleryStatus::exclude:
    case GalleryStatus::review:
        scope.status = filters.status;
        break;
    default:
        break;
    }
    scope.burstsOnly = filters.status == GalleryStatus::burst;
    scope.similarOnly = filters.status == GalleryStatus::similar;
    // A minimum of stars wins over the starred status because it already implies a rating: starred
    // with a minimum of 3 gives "at least 3", not "rated".
    if (filters.stars >= 1)
        scope.rating = { ExportRating::Kind::atLeast, filters.stars };
    else if (filters.status == GalleryStatus::starred)
        scope.rating = { ExportRating::Kind::rated, 0 };
    scope.color = filters.color;
    if (filters.topic)
        scope.topics = { *filters.topic };
    if (filters.format)
        scope.formats = { *filters.format };
    return scope;
}

QString name(const GalleryFilterKey &filters)
{
    const QString mixed = QStringLiteral("当前筛选");
    QStringList parts;
    // With every status shown, a topic stands for itself and "全部" is left out.
    if (filters.status != GalleryStatus::all)
        parts.append(rawValue(filters.status));
    else if (!filters.topic)
        parts.append(QStringLiteral("全部"));
    if (filters.issue)
        parts.append(displayName(*filters.issue));
    if (filters.topic)
        parts.append(rawValue(*filters.topic));
    if (filters.format)
        parts.append(*filters.format);
    if (filters.color)
        parts.append(rawValue(*filters.color));
    if (filters.direction)
        parts.append(rawValue(*filters.direction));
    if (filters.ratio)
        parts.append(rawValue(*filters.ratio));
    if (filters.imageColor)
        parts.append(rawValue(*filters.imageColor));
    if (filters.look)
        parts.append(*filters.look);
    if (filters.stars >= 1)
        parts.append(QString::number(filters.stars) + QStringLiteral(" 星+"));
    // Keep with a topic makes two parts and is spelled out; adding a minimum of 3 stars makes
    // three and gives the general name.
    if (parts.size() >= 3)
        return mixed;
    if (filters.coverage || filters.person || filters.unassigned || !filters.query.isEmpty())
        return mixed;
    return parts.join(QStringLiteral(" · "));
}

} // namespace ExportScopes
