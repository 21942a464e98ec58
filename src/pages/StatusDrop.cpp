/*
 * Decides which photos a drop on a status button concerns and carries the drop out. Both functions
 * rest on decision: a status with a manual choice changes the photos' decision, starred goes
 * through the rating, and the other statuses yield no photos and change nothing.
 */
#include "pages/StatusDrop.h"

#include "model/PhotoStatus.h"
#include "shell/MainView.h"
#include "shell/PhotoDrag.h"
#include "workspace/Desk.h"

namespace {

std::optional<ManualChoice> decision(GalleryStatus status)
{
    switch (status) {
    case GalleryStatus::keep:
        return ManualChoice::keep;
    case GalleryStatus::exclude:
        return ManualChoice::exclude;
    case GalleryStatus::review:
        return ManualChoice::review;
    default:
        return std::nullopt;
    }
}

} // namespace

QSet<QString> statusDropPhotos(GalleryStatus status, const std::optional<WeddingJob> &job,
    const QHash<QString, Photo> &photos, const QStringList &items)
{
    if (!job || !(decision(status) || status == GalleryStatus::starred))
        return {};
    return PhotoDrag::readablePhotos(items, job->id, photos);
}

void applyStatusDrop(MainView &view, GalleryStatus status, const QSet<QString> &photos)
{
    if (const std::optional<ManualChoice> choice = decision(status)) {
        view.change(photos, *choice);
        return;
    }
    Desk &desk = view.desk();
    if (status != GalleryStatus::starred || !desk.job())
        return;
    // Collected first, so that the rating is set in one call for the whole set, and not at all
    // when each photo is rated already.
    QSet<QString> unrated;
    for (const QString &id : photos) {
        if (rating(*desk.job(), id) == 0)
            unrated.insert(id);
    }
    if (!unrated.isEmpty())
        desk.setRating(1, unrated);
}
