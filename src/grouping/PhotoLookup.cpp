#include "grouping/PhotoLookup.h"

#include "model/Photo.h"

QHash<QString, const Photo *> photoLookup(const QList<Photo> &photos)
{
    QHash<QString, const Photo *> lookup;
    lookup.reserve(photos.size());
    // Inserted from the last record to the first, so that the first record of a path stays.
    for (auto photo = photos.crbegin(); photo != photos.crend(); ++photo)
        lookup.insert(photo->path, &*photo);
    return lookup;
}
