/*
 * Builds the desk's visual groups from three sources: the job's stored groups, angle groups and
 * links between neighbouring photos. rebuildComparisonGroups keeps the sets that span more than
 * one capture run, passes them to NeighborComparison::clusters and stores the outcome in
 * visualGroups, visualGroupByID and visualMatchIDs. It reads m_photos, tagsByID, runByPhoto,
 * orderedPhotoIDs and sceneByPhoto, so these must be up to date before it runs.
 * retainedComparisonGroups later works from the neighborLinks left by the last rebuild.
 */
#include "workspace/Desk.h"

#include "grouping/AngleSelection.h"

namespace {

// Product, animal and plant shoots are compared by their own groups only: their frames look alike by
// nature, and neighbour pairs would tie whole sets together.
bool comparesNeighbors(const WeddingJob &job)
{
    // With links off after a hand edit, a neighbour pair can't tie together again what a split has
    // parted.
    if (!job.finished || job.manualGroupEdits == true)
        return false;
    if (!job.shootingType)
        return true;
    const ShootingType type = *job.shootingType;
    return type != ShootingType::commerce && type != ShootingType::animal && type != ShootingType::plant;
}

} // namespace

// Only the first id's run is looked up: if it has none, the answer is already true, otherwise one
// id outside that run is enough. With a run of a and b, [a, b] gives false and [a, b, c] gives
// true. A lone photo without a run also gives true, so callers check the size themselves.
bool Desk::spansMultipleCaptures(const QList<QString> &ids) const
{
    if (ids.isEmpty())
        return false;
    const auto run = runByPhoto.constFind(ids.first());
    if (run == runByPhoto.cend())
        return true;
    for (const QString &id : ids) {
        if (!run->contains(id))
            return true;
    }
    return false;
}

void Desk::rebuildComparisonGroups(const WeddingJob &job)
{
    std::map<Topic, int> topicCounts;
    // A photo with two topics counts once under each, so the counts can add up to more than the
    // number of photos.
    for (const QList<Topic> &topics : std::as_const(tagsByID)) {
        for (Topic topic : topics)
            ++topicCounts[topic];
    }
    projectTopicCounts = std::move(topicCounts);

    // A photo named by two groups belongs to the later one, as in the proposal; ids of photos the job
    // doesn't hold are left out everywhere below.
    groupByID.clear();
    QSet<QUuid> jobGroupIDs;
    QList<PhotoGroup> qualifying;
    QHash<QString, qsizetype> qualifyingByPhoto;
    QSet<QString> groupedIDs;
    for (const PhotoGroup &stored : job.groups) {
        jobGroupIDs.insert(stored.id);
        PhotoGroup group = stored;
        // Only the copy is trimmed. groupByID gets the stored group, whose photo list may still
        // name ids that m_photos lacks.
        group.photos.removeIf([this](const QString &id) { return !m_photos.contains(id); });
        for (const QString &id : std::as_const(group.photos))
            groupByID.insert(id, stored);
        // A group that fails here stays in groupByID but is no candidate for comparison.
        if (group.photos.size() < 2 || !spansMultipleCaptures(group.photos))
            continue;
        for (const QString &id : std::as_const(group.photos)) {
            // The size is read before the append below, so it equals the index this group is about
            // to get: 0 for the first one.
            qualifyingByPhoto.insert(id, qualifying.size());
            groupedIDs.insert(id);
        }
        qualifying.append(std::move(group));
    }

    // Must be read before visualGroups is cleared further down, or no group could keep its id
    // across a rebuild.
    QHash<QString, QUuid> previousIDs;
    for (const PhotoGroup &group : std::as_const(visualGroups)) {
        if (!group.photos.isEmpty())
            previousIDs.insert(group.photos.first(), group.id);
    }

    QList<QList<QString>> angleGroups;
    // Cleared even when neighbours aren't compared, so that retainedComparisonGroups doesn't work
    // from links of an earlier state.
    neighborLinks.clear();
    if (comparesNeighbors(job)) {
        angleGroups = AngleSelection::groups(job, m_photos);
        QHash<QString, int> angleIndex;
        for (qsizetype i = 0; i < angleGroups.size(); ++i) {
            for (const QString &id : std::as_const(angleGroups[i]))
                angleIndex.insert(id, int(i));
        }
        QHash<QString, QUuid> grouped;
        grouped.reserve(groupByID.size());
        for (auto it = groupByID.cbegin(); it != groupByID.cend(); ++it)
            grouped.insert(it.key(), it.value().id);
        neighborLinks
            = NeighborComparison::links(orderedPhotoIDs, m_photos, grouped, angleIndex, sceneByPhoto);
        neighborLinks += NeighborComparison::repeatedViews(orderedPhotoIDs, m_photos);
        if (job.plan && !job.plan->empty()) {
            for (const QString &id : std::as_const(orderedPhotoIDs)) {
                const auto proposal = job.plan->find(id);
                if (proposal == job.plan->end() || !proposal->second.comparisonReference)
                    continue;
                const QString &reference = *proposal->second.comparisonReference;
                if (m_photos.contains(reference))
                    neighborLinks.append({ id, reference });
            }
        }
    }

    QList<QList<QString>> candidates;
    for (const PhotoGroup &group : std::as_const(qualifying))
        candidates.append(group.photos);
    for (QList<QString> angle : std::as_const(angleGroups)) {
        // An angle group doesn't pull in photos of a qualifying stored group: [a, b, c] with a
        // already grouped leaves [b, c]. The neighbour pairs below are not filtered this way.
        angle.removeIf([&groupedIDs](const QString &id) { return groupedIDs.contains(id); });
        if (angle.size() >= 2 && spansMultipleCaptures(angle))
            candidates.append(std::move(angle));
    }
    for (const NeighborComparison::Pair &pair : std::as_const(neighborLinks)) {
        QList<QString> ids { pair.first, pair.second };
        // A pair inside one run gives no candidate here but stays in neighborLinks.
        if (spansMultipleCaptures(ids))
            candidates.append(std::move(ids));
    }

    visualGroups.clear();
    visualGroupByID.clear();
    visualMatchIDs.clear();
    for (const QList<QString> &cluster : NeighborComparison::clusters(candidates, orderedPhotoIDs)) {
        if (cluster.isEmpty())
            continue;
        const QString &first = cluster.first();
        std::optional<PhotoGroup> group;
        if (const auto own = qualifyingByPhoto.constFind(first); own != qualifyingByPhoto.cend()) {
            const PhotoGroup &candidate = qualifying[*own];
            // Compared as sets, so a different order still counts as the same group, which then
            // keeps its stored id and photo order. One photo more or fewer makes it a new group.
            if (QSet<QString>(candidate.photos.cbegin(), candidate.photos.cend())
                == QSet<QString>(cluster.cbegin(), cluster.cend()))
                group = candidate;
        }
        if (!group) {
            // A group keeps its identity while its first photo stays first, unless a stored group took it.
            group = PhotoGroup { .photos = cluster };
            const auto previous = previousIDs.constFind(first);
            // jobGroupIDs holds stored groups that didn't qualify as well, so a reused id can't be
            // one of theirs.
            if (previous != previousIDs.cend() && !jobGroupIDs.contains(*previous))
                group->id = *previous;
        }
        for (const QString &id : std::as_const(group->photos)) {
            visualGroupByID.insert(id, *group);
            visualMatchIDs.insert(id);
        }
        visualGroups.append(std::move(*group));
    }
}

// Clusters the links whose two photos are both in `matching` and both kept, leaving out pairs
// already confirmed on both sides. With links a-b and b-c, all three kept and only a and b
// confirmed, a-b drops out and b-c remains.
QList<QList<QString>> Desk::retainedComparisonGroups(const QList<QString> &matching) const
{
    const QSet<QString> among(matching.cbegin(), matching.cend());
    const auto kept = [this](const QString &id) {
        const auto status = statusByID.constFind(id);
        return status != statusByID.cend() && *status == GalleryStatus::keep;
    };
    // Stricter than `kept`: it asks for an explicit keep decision in the job, not just a keep
    // status.
    const auto confirmed = [this](const QString &id) {
        if (!m_job)
            return false;
        const auto decision = m_job->decisions.find(id);
        return decision != m_job->decisions.end() && decision->second == ManualChoice::keep;
    };
    QList<QList<QString>> pairs;
    for (const NeighborComparison::Pair &pair : neighborLinks) {
        if (among.contains(pair.first) && among.contains(pair.second) && kept(pair.first) && kept(pair.second)
            && !(confirmed(pair.first) && confirmed(pair.second)))
            pairs.append({ pair.first, pair.second });
    }
    return NeighborComparison::clusters(pairs, orderedPhotoIDs);
}
