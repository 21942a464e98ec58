#pragma once

#include <QHash>
#include <QList>
#include <QString>

struct Photo;

// The photos by id (`Photo::path`), pointing into `photos`, which must outlive the lookup. A stored
// document may list a path twice; the first record wins.
//
// Thread contract: pure; any thread may call it on its own list.
QHash<QString, const Photo *> photoLookup(const QList<Photo> &photos);
