/*
 * Composes the query once in `prepared` and each searched text at the time of comparison.
 */
#include "workspace/GallerySearch.h"

namespace {

// The needle must already be composed: a decomposed "é" would not be found in the composed
// haystack.
bool containsText(const QString &haystack, const QString &needle)
{
    return haystack.normalized(QString::NormalizationForm_C).contains(needle, Qt::CaseInsensitive);
}

} // namespace

namespace GallerySearch {

QString prepared(const QString &query)
{
    return query.normalized(QString::NormalizationForm_C);
}

bool matches(const QString &id, const QString &displayName, const QString &preparedQuery)
{
    return preparedQuery.isEmpty() || containsText(id, preparedQuery)
        || containsText(displayName, preparedQuery);
}

} // namespace GallerySearch
