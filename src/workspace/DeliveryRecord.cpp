/*
 * Counts the original files a delivery would take and decides whether a delivered job still
 * matches the open one.
 */
#include "workspace/DeliveryRecord.h"

#include "model/PhotoOriginals.h"

int originalsToDeliver(
    const QHash<QString, Photo> &photos, const QList<QString> &ids, const OriginalFormat &format)
{
    int count = 0;
    for (const QString &id : ids) {
        const auto photo = photos.constFind(id);
        if (photo == photos.cend())
            continue;
        // Counts files, not photos: two originals that both pass add 2, and an id listed twice is
        // counted twice.
        for (const OriginalFile &file : originals(*photo)) {
            if (format.passes(file.path))
                ++count;
        }
    }
    return count;
}

bool recordsDelivery(const WeddingJob &open, const WeddingJob &delivered)
{
    return open.id == delivered.id && open.decisions == delivered.decisions && open.rules == delivered.rules;
}
