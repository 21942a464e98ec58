#pragma once

#include <QString>

// The text search of the gallery and of the comparison's photo picker: a photo matches when its id (its
// path in the project) or its display name contains the query, case ignored under Unicode's folding and
// both texts compared in their composed form, so that a name some volumes hand back decomposed still
// matches the same name typed. Pure; any thread.
namespace GallerySearch {

// The query as `matches` takes it: composed. An empty query matches every photo.
QString prepared(const QString &query);

bool matches(const QString &id, const QString &displayName, const QString &preparedQuery);

} // namespace GallerySearch
