/*
 * Scans a review queue forward from one photo for the next that still needs a decision, without
 * wrapping round.
 */
#include "sheets/ReviewWalk.h"

namespace ReviewWalk {

std::optional<QString> next(const QList<QString> &queue, const QString &reference,
    const QHash<QString, GalleryStatus> &statusByID, const QHash<QString, Photo> &photos)
{
    const qsizetype at = queue.indexOf(reference);
    if (at < 0)
        return std::nullopt;
    for (qsizetype index = at + 1; index < queue.size(); ++index) {
        const QString &id = queue[index];
        // An id without a status reads as `all` and is therefore skipped.
        if (statusByID.value(id, GalleryStatus::all) != GalleryStatus::review)
            continue;
        const auto photo = photos.constFind(id);
        if (photo == photos.cend() || !photo->error)
            return id;
    }
    return std::nullopt;
}

} // namespace ReviewWalk
