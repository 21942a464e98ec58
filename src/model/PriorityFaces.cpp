/*
 * Looks up, toggles and clears the priority marks shared by a group of photos. All marks of the
 * job sit in one list; `priorityReferences` narrows it to the photo's group, and the query and
 * both edits start from that result. Deciding which face a mark points to is left to
 * `SceneSelection`. Removal goes by value, so equal marks disappear together.
 */
#include "model/PriorityFaces.h"

#include "model/SceneSelection.h"
#include "model/WeddingJob.h"

#include <algorithm>

namespace {

const PhotoGroup *groupOf(const WeddingJob &job, const QString &photoID)
{
    const auto found = std::find_if(job.groups.begin(), job.groups.end(),
        [&](const PhotoGroup &group) { return group.photos.contains(photoID); });
    return found == job.groups.end() ? nullptr : &*found;
}

const Photo *photoWith(const WeddingJob &job, const QString &photoID)
{
    const auto found = std::find_if(
        job.photos.begin(), job.photos.end(), [&](const Photo &photo) { return photo.path == photoID; });
    return found == job.photos.end() ? nullptr : &*found;
}

// Drops every stored mark equal to one of `marks`; an emptied list is stored absent.
void removeMarks(WeddingJob &job, const QList<PriorityFaceReference> &marks)
{
    // Works on a copy in which an absent list counts as empty, then stores the result back.
    QList<PriorityFaceReference> kept = job.priorityFaceReferences.value_or(QList<PriorityFaceReference> {});
    kept.removeIf([&](const PriorityFaceReference &reference) { return marks.contains(reference); });
    if (kept.isEmpty())
        job.priorityFaceReferences.reset();
    else
        job.priorityFaceReferences = kept;
}

} // namespace

QList<PriorityFaceReference> priorityReferences(const WeddingJob &job, const QString &photoID)
{
    QList<PriorityFaceReference> result;
    if (!job.priorityFaceReferences)
        return result;
    const PhotoGroup *group = groupOf(job, photoID);
    if (!group)
        return result;
    for (const PriorityFaceReference &reference : *job.priorityFaceReferences) {
        if (group->photos.contains(reference.photoID))
            result.append(reference);
    }
    return result;
}

bool isPriorityFace(const WeddingJob &job, const QString &photoID, qsizetype faceIndex)
{
    const Photo *photo = photoWith(job, photoID);
    if (!photo || faceIndex < 0 || faceIndex >= photo->faces.size())
        return false;
    const QList<Face> matched
        = SceneSelection::matchedPriorityFaces(priorityReferences(job, photoID), *photo);
    // Compares whole face records, not positions, so two identical records in one photo get the
    // same answer.
    return matched.contains(photo->faces.at(faceIndex));
}

void togglePriorityFace(WeddingJob &job, const QString &photoID, qsizetype faceIndex)
{
    const Photo *photo = photoWith(job, photoID);
    // The group check matters because a mark on an ungrouped photo would be stored but never
    // returned by `priorityReferences`.
    if (!photo || faceIndex < 0 || faceIndex >= photo->faces.size() || !groupOf(job, photoID))
        return;
    QList<PriorityFaceReference> designating;
    for (const PriorityFaceReference &reference : priorityReferences(job, photoID)) {
        // A mark that finds no face here gives no index and so never equals `faceIndex`; it stays
        // untouched.
        if (SceneSelection::priorityFaceIndex(reference, *photo) == faceIndex)
            designating.append(reference);
    }
    if (!designating.isEmpty()) {
        removeMarks(job, designating);
        return;
    }
    // Copies the face as it is now, so the mark can still be matched by its measurements on the
    // group's other photos.
    const PriorityFaceReference mark { photoID, photo->faces.at(faceIndex) };
    if (job.priorityFaceReferences)
        job.priorityFaceReferences->append(mark);
    else
        job.priorityFaceReferences = QList<PriorityFaceReference> { mark };
}

void clearPriorityFaces(WeddingJob &job, const QString &photoID)
{
    const QList<PriorityFaceReference> marks = priorityReferences(job, photoID);
    if (!marks.isEmpty())
        removeMarks(job, marks);
}
