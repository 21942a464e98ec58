/*
 * Derives the lists and counts the gallery shows from the desk's photos, proposals and current
 * filters. statusIDs picks the ids of the current status and memoizes them, while gallerySections
 * starts from the facet matches and arranges them into the sections of that status. The remaining
 * methods reset filters through their setters, narrow the gallery to one wedding moment, or answer
 * questions about topics and the quantity cap.
 */
#include "workspace/Desk.h"

#include "model/EffectiveRules.h"
#include "model/PhotoStatus.h"
#include "model/ShootingTypeThemes.h"

int Desk::count(GalleryStatus status) const
{
    // Similar and burst come from their own lookups because they describe how photos relate to
    // each other. A status without an entry in statusCounts counts as 0.
    switch (status) {
    case GalleryStatus::similar:
        return int(visualMatchIDs.size());
    case GalleryStatus::burst:
        return int(runByPhoto.size());
    case GalleryStatus::all:
        return int(m_photos.size());
    default: {
        const auto counted = statusCounts.find(status);
        return counted == statusCounts.end() ? 0 : counted->second;
    }
    }
}

// Urgency is read from the opening words of the proposal's reason, so this test depends on that
// wording: a reason that starts differently is not urgent.
bool Desk::urgentReview(const QString &id) const
{
    const auto proposal = m_proposals.find(id);
    return proposal != m_proposals.end() && proposal->second.reason.startsWith(u"优先复核");
}

// The result is a reference into idsByStatus, so it lasts only as long as that entry. The memo is
// keyed by status alone although the list also depends on photo order, ratings, proposals and
// groups, so entries must be dropped when those change.
const QList<QString> &Desk::statusIDs()
{
    if (const auto memo = idsByStatus.find(m_filter); memo != idsByStatus.end())
        return memo->second;
    const auto belongs = [this](const QString &id) {
        switch (m_filter) {
        case GalleryStatus::starred:
            return m_job && rating(*m_job, id) != 0;
        case GalleryStatus::burst:
            return runByPhoto.contains(id);
        case GalleryStatus::all:
            return true;
        case GalleryStatus::similar:
            return visualMatchIDs.contains(id);
        default: {
            const auto status = statusByID.constFind(id);
            return status != statusByID.cend() && *status == m_filter;
        }
        }
    };
    QList<QString> ids;
    for (const QString &id : std::as_const(orderedPhotoIDs)) {
        if (belongs(id))
            ids.append(id);
    }
    // The partition is stable, so both halves keep the gallery order: a, b, c, d with b and d
    // urgent becomes b, d, a, c.
    if (m_filter == GalleryStatus::review) {
        // The engine's most urgent doubts lead the review list.
        std::stable_partition(ids.begin(), ids.end(), [this](const QString &id) { return urgentReview(id); });
    }
    return idsByStatus[m_filter] = std::move(ids);
}

GallerySections Desk::gallerySections()
{
    const QList<QString> &matches = facets().matches;
    GallerySections gallery;
    gallery.showingBursts = m_filter == GalleryStatus::burst || m_filter == GalleryStatus::similar;
    switch (m_filter) {
    case GalleryStatus::similar:
        gallery.similarGroups = burstSections(matches);
        for (const BurstSection &section : std::as_const(gallery.similarGroups))
            gallery.ids += section.photoIDs;
        break;
    case GalleryStatus::review: {
        // A set makes each membership test constant time while the clusters decide the order. A
        // match that belongs to no cluster appears neither in the sections nor in the ids.
        const QSet<QString> among(matches.cbegin(), matches.cend());
        for (const ReviewCluster &cluster : std::as_const(reviewClusters)) {
            ReviewCluster shown { .tier = cluster.tier, .reason = cluster.reason };
            for (const QString &id : cluster.photos) {
                if (among.contains(id))
                    shown.photos.append(id);
            }
            if (shown.photos.isEmpty())
                continue;
            gallery.ids += shown.photos;
            gallery.reviews.append(std::move(shown));
        }
        break;
    }
    case GalleryStatus::burst:
        gallery.scenes = sceneSections(matches);
        gallery.ids = matches;
        break;
    default:
        gallery.ids = matches;
    }
    return gallery;
}

QList<QString> Desk::galleryIDs()
{
    return gallerySections().ids;
}

// Leaves the status filter itself as it is.
void Desk::clearGalleryFilters()
{
    setHideDeferredReviews(false);
    setReviewTier(std::nullopt);
    setCoverageIDs(std::nullopt);
    clearNarrowingFilters();
}

// Leaves the status, review tier, deferred reviews and coverage untouched.
void Desk::clearNarrowingFilters()
{
    setTopic(std::nullopt);
    setColorFilter(std::nullopt);
    setMinimumRating(0);
    setFrameDirection(std::nullopt);
    setFrameRatio(std::nullopt);
    setImageColor(std::nullopt);
    setFileFormatFilter(std::nullopt);
    setIssueFilter(std::nullopt);
    setLookFilter(std::nullopt);
    setPersonFilter(std::nullopt);
    setUnassignedPeople(false);
    setQuery(QString());
}

// Clearing comes first because it also resets the coverage, which would undo the set given at the
// end. Photos shared by several sequences of the moment are collected once; with no such sequence
// the coverage is an empty set, not an absent one.
void Desk::viewWeddingCandidates(WeddingMoment moment)
{
    clearGalleryFilters();
    setFilter(GalleryStatus::all);
    QSet<QString> ids;
    for (const WeddingSequenceCoverage &sequence : std::as_const(weddingSequences)) {
        if (sequence.moment == moment) {
            for (const QString &id : sequence.photos)
                ids.insert(id);
        }
    }
    setCoverageIDs(ids);
}

QList<Topic> Desk::themes() const
{
    // The leading :: reaches the free function, since the plain name would find this member.
    // Without an open job the general themes apply.
    return ::themes(m_job ? type(*m_job) : ShootingType::general);
}

QList<Topic> Desk::recognizedTopics() const
{
    QList<Topic> topics;
    for (Topic topic : themes()) {
        const auto counted = projectTopicCounts.find(topic);
        if (counted != projectTopicCounts.end() && counted->second > 0)
            topics.append(topic);
    }
    return topics;
}

// Only a cap can be exceeded, and reaching it is still within it: with a cap of 300, 300 kept
// photos give false and 301 give true.
bool Desk::overCap() const
{
    if (!m_job)
        return false;
    const Rules rules = effectiveRules(*m_job);
    return rules.quantity == QuantityMode::cap && rules.count < count(GalleryStatus::keep);
}
