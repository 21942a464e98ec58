/*
 * Walks a portrait job's photos once, turns each usable face into a print and lets place sort the
 * prints into clusters, then makes a suggestion of each cluster that covers at least two photos.
 * Clusters fill up during the walk and keep their founding print, so photo order affects who joins
 * whom. Photos in confirmed groups take no part in the clustering, and those groups head the
 * result.
 */
#include "grouping/PortraitGrouping.h"

#include "imaging/Thumbnail.h"
#include "model/PixelCrop.h"
#include "model/ScanPreview.h"

#include <QDir>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <set>

namespace PortraitGrouping {

namespace {

const QString suggestionName = QStringLiteral("人物建议 ");

// One suggested person while the run lasts: the print of the face that founded it (never replaced)
// and the photos whose faces joined it.
struct Cluster {
    FacePrint exemplar;
    std::set<QString> ids;
};

bool usable(const Face &face)
{
    // Both sizes are inclusive and the yaw limit is exclusive: a turn of -0.65 or 0.65 is refused,
    // while a face without a yaw value passes on size alone.
    return face.w >= minFaceWidth && face.h >= minFaceHeight
        && (!face.yaw || std::abs(*face.yaw) < maxFaceYaw);
}

std::optional<QImage> pictureOf(const Photo &photo, const QString &previewFolder, const QString &root)
{
    // A preview that doesn't decode falls through to the photo under the job's root, so a lost
    // preview alone doesn't drop the photo.
    if (!photo.preview.isEmpty()) {
        if (auto preview = Intake::thumbnail(QDir(previewFolder).filePath(photo.preview), decodeLongSide))
            return preview;
    }
    return Intake::thumbnail(QDir(root).filePath(photo.path), decodeLongSide);
}

// Places one face's print among the clusters: into the clearly closest one within reach, else into a
// new cluster while there is room.
void place(std::vector<Cluster> &clusters, FacePrint &&print, const QString &id, const Descriptor &descriptor)
{
    struct Candidate {
        size_t cluster;
        float distance;
    };
    std::vector<Candidate> candidates;
    for (size_t i = 0; i < clusters.size(); ++i) {
        // NaN distances have to stay out because they would break the ordering the sort relies on.
        if (const auto distance = descriptor.distance(print, clusters[i].exemplar);
            distance && std::isfinite(*distance))
            candidates.push_back({ i, *distance });
    }
    std::stable_sort(candidates.begin(), candidates.end(),
        [](const Candidate &a, const Candidate &b) { return a.distance < b.distance; });
    // Being near is not enough when two clusters compete: 0.30 and 0.33 differ by less than the
    // margin, so the face goes on to found its own cluster; with 0.30 and 0.36 it joins the first.
    if (!candidates.empty() && candidates[0].distance <= samePersonDistance
        && (candidates.size() == 1 || candidates[1].distance - candidates[0].distance >= runnerUpMargin)) {
        clusters[candidates[0].cluster].ids.insert(id);
        return;
    }
    // At the limit the face is dropped, yet later faces can still join the existing clusters.
    if (int(clusters.size()) < maxClusters)
        clusters.push_back({ std::move(print), { id } });
}

} // namespace

Descriptor standardDescriptor()
{
    return { &FacePrints::compute, &FacePrints::distance };
}

QList<PeopleGroup> suggest(
    const WeddingJob &job, const std::function<bool()> &cancelled, const Descriptor &descriptor)
{
    if (job.shootingType != ShootingType::portrait)
        return {};

    QList<PeopleGroup> kept;
    std::set<QString> claimed;
    for (const PeopleGroup &group : job.peopleGroups.value_or(QList<PeopleGroup> {})) {
        if (!group.confirmed)
            continue;
        kept.append(group);
        claimed.insert(group.photos.cbegin(), group.photos.cend());
    }

    const QString previewFolder = ScanPreview::folder(job.id);
    const QString root = job.root.toLocalFile();
    std::vector<Cluster> clusters;
    for (const Photo &photo : job.photos) {
        if (photo.faces.isEmpty() || claimed.contains(photo.path))
            continue;
        if (cancelled())
            return kept;
        const std::optional<QImage> picture = pictureOf(photo, previewFolder, root);
        if (!picture)
            continue;
        for (const Face &face : photo.faces) {
            if (!usable(face))
                continue;
            const QRect crop = pixelCrop(face.x, face.y, face.w, face.h, picture->size());
            if (crop.isEmpty())
                continue;
            std::optional<FacePrint> print = descriptor.print(picture->copy(crop));
            if (!print)
                continue;
            place(clusters, std::move(*print), photo.path, descriptor);
        }
    }

    // The clusters' sets hold ids in string order; these positions bring each group back into job
    // order.
    QHash<QString, int> position;
    for (int i = 0; i < job.photos.size(); ++i)
        position.insert(job.photos[i].path, i);
    QList<PeopleGroup> groups = kept;
    int number = 0;
    for (const Cluster &cluster : clusters) {
        // Counts photos, not faces: two matching faces in one photo leave a single id and give no
        // suggestion. Skipping before the number is raised keeps the names free of gaps.
        if (cluster.ids.size() < 2)
            continue;
        PeopleGroup group;
        group.id = QUuid::createUuid();
        group.name = suggestionName + QString::number(++number);
        group.photos = QList<QString>(cluster.ids.cbegin(), cluster.ids.cend());
        std::sort(group.photos.begin(), group.photos.end(),
            [&](const QString &a, const QString &b) { return position.value(a) < position.value(b); });
        group.confirmed = false;
        groups.append(group);
    }
    return groups;
}

} // namespace PortraitGrouping
