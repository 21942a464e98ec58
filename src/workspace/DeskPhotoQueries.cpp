/*
 * Answers questions about single photos from the relations and statuses the desk already holds,
 * without changing them. Photos are looked up by path in shared maps such as runByPhoto and
 * statusByID, which load fills, so the answers follow the job applied last. comparisonPhotos picks
 * the frames to show side by side, and replacementOptions narrows that same choice.
 */
#include "workspace/Desk.h"

#include "model/FilePath.h"
#include "model/PhotoNames.h"
#include "model/PriorityFaces.h"
#include "model/ReviewEvidence.h"
#include "model/SceneSelection.h"

// The relation matching the active filter wins; otherwise the order is comparison group, run,
// visual group, and last the photo alone. A photo in a run of five and a group of three gives the
// five under the burst filter and the three under the keep filter.
QList<QString> Desk::comparisonPhotos(const QString &id) const
{
    const auto run = runByPhoto.constFind(id);
    const auto similar = visualGroupByID.constFind(id);
    if (m_filter == GalleryStatus::burst && run != runByPhoto.cend())
        return *run;
    if (m_filter == GalleryStatus::similar && similar != visualGroupByID.cend())
        return similar->photos;
    // A group of one offers nothing to compare, so it falls through to the run.
    if (const auto group = groupByID.constFind(id); group != groupByID.cend() && group->photos.size() >= 2)
        return group->photos;
    if (run != runByPhoto.cend())
        return *run;
    if (similar != visualGroupByID.cend())
        return similar->photos;
    return { id };
}

// Keeps only the other photos that are currently kept. Asked for a in a run a, b, c, with b kept
// and c in review, it returns b.
QList<QString> Desk::replacementOptions(const QString &id) const
{
    QList<QString> options;
    for (const QString &other : comparisonPhotos(id)) {
        const auto status = statusByID.constFind(other);
        if (other != id && status != statusByID.cend() && *status == GalleryStatus::keep)
            options.append(other);
    }
    return options;
}

std::optional<PhotoComparison> Desk::reviewComparison(const QString &id, const QList<QString> &queue) const
{
    const auto found = m_photos.constFind(id);
    // A photo without a known status counts as kept here, so it gets no comparison.
    if (found == m_photos.cend() || found->error
        || statusByID.value(id, GalleryStatus::keep) != GalleryStatus::review)
        return std::nullopt;
    const Photo &photo = *found;

    // The faces of the photo that match the job's priority people, as its own record in the job has them.
    QList<Face> priority;
    if (m_job) {
        const auto record = std::find_if(m_job->photos.cbegin(), m_job->photos.cend(),
            [&id](const Photo &candidate) { return candidate.path == id; });
        if (record != m_job->photos.cend()) {
            const QList<Face> matched
                = SceneSelection::matchedPriorityFaces(priorityReferences(*m_job, id), *record);
            // Faces are matched on the job's record but collected from the photo in m_photos,
            // paired by position: if only the record's second face matches, photo.faces[1] is
            // taken. Faces beyond the record's list are skipped.
            for (qsizetype i = 0; i < photo.faces.size(); ++i) {
                if (i < record->faces.size() && matched.contains(record->faces[i]))
                    priority.append(photo.faces[i]);
            }
        }
    }
    const auto proposal = m_proposals.find(id);
    const std::optional<Face> eye = ReviewEvidence::suspectFace(
        photo, proposal == m_proposals.end() ? std::nullopt : std::optional(proposal->second), priority);

    // A set, because one photo may be in the group, the run and the visual group at once. A
    // missing entry yields an empty list and adds nothing.
    QSet<QString> related;
    for (const QString &other : groupByID.value(id).photos)
        related.insert(other);
    for (const QString &other : runByPhoto.value(id))
        related.insert(other);
    for (const QString &other : visualGroupByID.value(id).photos)
        related.insert(other);

    PhotoComparison comparison(id, ReviewEvidence { .queue = queue, .eye = eye });
    comparison.append(ReviewEvidence::candidates(photo, eye, related, m_photos, statusByID));
    return comparison;
}

// Gives nothing for a photo that is alone in its cluster, as well as for one in no cluster.
std::optional<ReviewCluster> Desk::reviewGroup(const QString &containing) const
{
    for (const ReviewCluster &cluster : reviewClusters) {
        if (cluster.photos.size() >= 2 && cluster.photos.contains(containing))
            return cluster;
    }
    return std::nullopt;
}

std::optional<PhotoGroup> Desk::group(const QString &id) const
{
    const auto found = groupByID.constFind(id);
    return found == groupByID.cend() ? std::nullopt : std::optional(*found);
}

// Without an open job there are no job-specific names, so the name comes from the path; nameStem
// does the same.
QString Desk::displayName(const Photo &photo) const
{
    return m_job ? ::displayName(*m_job, photo) : FilePath::lastComponent(photo.path);
}

QString Desk::nameStem(const Photo &photo) const
{
    return m_job ? fileStem(*m_job, photo) : FilePath::stem(photo.path);
}

// The preview name comes from the job file, which anyone may have edited: only a plain file name inside
// the project's preview folder gives a location.
std::optional<QUrl> Desk::preview(const Photo &photo) const
{
    const QString &name = photo.preview;
    if (name.isEmpty() || name == u"." || name == u".." || name.contains(u'/') || !projectPreviewDirectory)
        return std::nullopt;
    QUrl url = *projectPreviewDirectory;
    // The folder path already ends in a slash. Reading and setting the path in decoded form keeps
    // characters such as % or # in the name literal, instead of taking them as an escape or a
    // fragment.
    url.setPath(url.path(QUrl::FullyDecoded) + name, QUrl::DecodedMode);
    return url;
}
