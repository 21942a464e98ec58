/*
 * Applies hand edits of moment anchors, priority faces and photo groups to the open job. Each
 * method changes a copy of *m_job and passes it to commitEdit, so a guard that returns early
 * leaves the job untouched. All of these edits clear the delivery and ask for a new proposal.
 * split and merge also set manualGroupEdits, which turns off neighbour comparison in
 * rebuildComparisonGroups.
 */
#include "workspace/Desk.h"

#include "model/PlainTextOrder.h"
#include "model/PriorityFaces.h"

#include <algorithm>

void Desk::setAnchor(const Photo &photo, std::optional<WeddingMoment> moment)
{
    // A job without a shooting type is a wedding.
    if (!m_job || !photo.captured || (m_job->shootingType && *m_job->shootingType != ShootingType::wedding))
        return;
    WeddingJob copy = *m_job;
    // One moment per instant of a camera, whichever of its photos of that instant it was set on.
    QList<MomentAnchor> anchors = copy.momentAnchors.value_or(QList<MomentAnchor>());
    // Matching goes by camera and time, not by path, so an anchor set on another photo of the same
    // instant is replaced. Without a moment, this removal is the whole edit.
    anchors.removeIf([&photo](const MomentAnchor &anchor) {
        return anchor.camera == photo.camera && anchor.time == *photo.captured;
    });
    if (moment)
        anchors.append(MomentAnchor { photo.path, *photo.captured, photo.camera, *moment });
    // Anchors of equal time, such as those of two cameras, are ordered by id.
    std::stable_sort(anchors.begin(), anchors.end(), [](const MomentAnchor &a, const MomentAnchor &b) {
        if (a.time != b.time)
            return a.time < b.time;
        return plainTextLess(a.id, b.id);
    });
    copy.momentAnchors = std::move(anchors);
    commitEdit(std::move(copy), { .clearsDelivery = true, .repropose = true });
}

// Without a face index the photo's priority faces are cleared; with a valid one that face is
// toggled. An index out of range changes nothing and ends at the comparison below.
void Desk::updatePriority(const Photo &photo, std::optional<qsizetype> faceIndex)
{
    if (m_busy || !m_job)
        return;
    const auto group = groupByID.constFind(photo.path);
    if (group == groupByID.cend() || group->photos.size() < 2)
        return;
    WeddingJob copy = *m_job;
    if (!faceIndex)
        clearPriorityFaces(copy, photo.path);
    else if (*faceIndex >= 0 && *faceIndex < photo.faces.size())
        togglePriorityFace(copy, photo.path, *faceIndex);
    if (copy.priorityFaceReferences == m_job->priorityFaceReferences)
        return;

    const Batch batch(*this);
    // Counted before the copy is moved away. Zero, also reached by toggling off the last face,
    // selects the "cleared" notice.
    const qsizetype people = priorityReferences(copy, photo.path).size();
    commitEdit(std::move(copy), { .clearsDelivery = true, .repropose = true });
    assign(m_replacementNotice,
        people > 0 ? QStringLiteral("本组合影已按 %1 位重点人物重新择优").arg(people)
                   : QStringLiteral("本组已清除重点人物，恢复常规择优"),
        &Desk::replacementNoticeChanged);
}

// Splitting [a, b, c, d] before c leaves [a, b] under the old id and puts [c, d] in a new group
// right after it.
void Desk::split(const PhotoGroup &group, const QString &before)
{
    if (!m_job)
        return;
    const qsizetype at = group.photos.indexOf(before);
    WeddingJob copy = *m_job;
    const auto stored = std::find_if(copy.groups.begin(), copy.groups.end(),
        [&group](const PhotoGroup &candidate) { return candidate.id == group.id; });
    // indexOf gives -1 for an absent photo and 0 for the first, where the front half would be
    // empty.
    if (stored == copy.groups.end() || at <= 0)
        return;
    stored->photos = group.photos.first(at);
    PhotoGroup rest;
    rest.photos = group.photos.sliced(at);
    const QUuid restID = rest.id;
    // Inserting may invalidate `stored`, so it isn't used after this line.
    copy.groups.insert(std::next(stored), std::move(rest));

    copy.manualGroupEdits = true;
    // The new half inherits the portrait limit of the group it came from.
    if (copy.groupPortraitOverrides) {
        const auto limit = copy.groupPortraitOverrides->find(group.id);
        if (limit != copy.groupPortraitOverrides->end())
            (*copy.groupPortraitOverrides)[restID] = limit->second;
    }
    // The note was stored for the undivided group, so it doesn't stay with the front half.
    copy.cloudNotes.erase(group.id);
    commitEdit(std::move(copy), { .undoable = false, .clearsDelivery = true, .repropose = true });
}

// Appends the photos of `other` to `group`, which keeps its id and its portrait limit. `other`
// must come later in the job's list, so the same group twice or the reverse order does nothing.
void Desk::merge(const PhotoGroup &group, const QUuid &other)
{
    if (m_busy || !m_job)
        return;
    WeddingJob copy = *m_job;
    const auto byID = [&copy](const QUuid &id) {
        return std::find_if(
            copy.groups.begin(), copy.groups.end(), [&id](const PhotoGroup &g) { return g.id == id; });
    };
    const auto first = byID(group.id);
    const auto later = byID(other);
    if (first == copy.groups.end() || later == copy.groups.end() || later <= first)
        return;
    // Must precede the erase, which invalidates `later`.
    first->photos.append(later->photos);
    copy.groups.erase(later);

    copy.manualGroupEdits = true;
    if (copy.groupPortraitOverrides)
        copy.groupPortraitOverrides->erase(other);
    copy.cloudNotes.erase(group.id);
    copy.cloudNotes.erase(other);
    commitEdit(std::move(copy), { .undoable = false, .clearsDelivery = true, .repropose = true });
}

void Desk::setPortraitGroupLimit(int limit, const QUuid &group)
{
    if (m_busy || !m_job || limit < 1 || limit > 99)
        return;
    WeddingJob copy = *m_job;
    // A job without overrides starts from an empty map, and an existing limit for this group is
    // overwritten.
    std::map<QUuid, int> limits = copy.groupPortraitOverrides.value_or(std::map<QUuid, int>());
    limits[group] = limit;
    copy.groupPortraitOverrides = std::move(limits);
    commitEdit(std::move(copy), { .undoable = false, .clearsDelivery = true, .repropose = true });
}
