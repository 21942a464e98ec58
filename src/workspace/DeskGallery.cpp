#include "workspace/Desk.h"

#include "model/FilePath.h"
#include "model/PhotoNames.h"
#include "model/PhotoOriginals.h"
#include "model/PhotoStatus.h"
#include "model/PhotoTraits.h"
#include "workspace/GallerySearch.h"

#include <bitset>

namespace {

using FacetSet = std::bitset<8>;

int bit(Facet facet)
{
    return int(facet);
}

} // namespace

GalleryFilterKey Desk::galleryKey() const
{
    const bool review = m_filter == GalleryStatus::review;
    return GalleryFilterKey {
        .status = m_filter,
        .tier = review ? m_reviewTier : std::nullopt,
        .hideDeferred = review && m_hideDeferredReviews,
        .topic = m_topic,
        .format = m_fileFormatFilter,
        .stars = m_minimumRating,
        .color = m_colorFilter,
        .direction = m_frameDirection,
        .ratio = m_frameRatio,
        .imageColor = m_imageColor,
        .issue = m_issueFilter,
        .look = m_lookFilter,
        .person = m_personFilter,
        .unassigned = m_unassignedPeople,
        .coverage = m_coverageIDs,
        .query = m_query.trimmed(),
    };
}

// What one photo brings to a gallery query: which facet filters it fails and its value in each facet.
struct GalleryEntry {
    std::bitset<8> failed; // by Facet
    bool readable = false;
    QList<Topic> tags; // "未分类" alone for an untagged photo
    QList<QString> formats; // none for an unreadable photo
    QList<TechnicalIssue> issues;
    QList<QUuid> people;
    std::optional<QString> look;
    std::optional<FrameDirection> direction;
    std::optional<FrameRatio> ratio;
    std::optional<PhotoColor> color;
};

namespace {

// Adds one to a count, or takes one away and forgets a value no photo is counted under any more, so
// that counts kept up to date equal counts made afresh.
template <typename Map, typename Key> void step(Map &counts, const Key &key, int by)
{
    const auto [at, added] = counts.try_emplace(key, 0);
    at->second += by;
    if (at->second == 0)
        counts.erase(at);
}

// Counts (`by` 1) or takes back (`by` -1) a photo that fails at most one facet filter: it is counted
// under each facet whose filter is the one it fails, or under every facet when it fails none.
void tally(FacetCounts &result, const GalleryEntry &entry, int by)
{
    const FacetSet &failed = entry.failed;
    const auto counts = [&failed](Facet facet) { return failed.none() || failed[bit(facet)]; };
    if (counts(Facet::topic)) {
        result.allTopics += by;
        for (Topic topic : entry.tags)
            step(result.topics, topic, by);
    }
    if (counts(Facet::format) && entry.readable) {
        result.allFormats += by;
        for (const QString &format : entry.formats)
            step(result.formats, format, by);
    }
    if (counts(Facet::issue)) {
        for (TechnicalIssue issue : entry.issues)
            step(result.issues, issue, by);
    }
    if (counts(Facet::person)) {
        for (const QUuid &person : entry.people)
            step(result.people, person, by);
        if (entry.people.isEmpty())
            result.unassigned += by;
    }
    if (counts(Facet::look) && entry.look)
        step(result.looks, *entry.look, by);
    if (counts(Facet::direction) && entry.direction)
        step(result.directions, *entry.direction, by);
    if (counts(Facet::ratio) && entry.ratio)
        step(result.ratios, *entry.ratio, by);
    if (counts(Facet::imageColor) && entry.color)
        step(result.colors, *entry.color, by);
}

// Counts (`by` 1) or takes back (`by` -1) a photo's entry, its facets only when `countFacets`; whether it
// is among the matches, where the caller puts it or takes it from.
bool countEntry(FacetCounts &result, const GalleryEntry &entry, int by, bool countFacets)
{
    const bool matches = entry.failed.none();
    if (matches && entry.readable)
        result.readableMatches += by;
    if (countFacets && entry.failed.count() <= 1)
        tally(result, entry, by);
    return matches;
}

} // namespace

// What the entries of a query read besides the photos, the tags and the plan, worked out once per query:
// the people groups of each photo and the search text prepared for matching.
struct Desk::FacetContext {
    QHash<QString, QList<QUuid>> peopleByPhoto;
    QString query;
};

Desk::FacetContext Desk::facetContext(const GalleryFilterKey &key) const
{
    FacetContext context;
    if (m_job && m_job->peopleGroups) {
        for (const PeopleGroup &group : *m_job->peopleGroups) {
            for (const QString &member : group.photos)
                context.peopleByPhoto[member].append(group.id);
        }
    }
    context.query = GallerySearch::prepared(key.query);
    return context;
}

// The hard filters drop a photo outright (no entry); the facet filters only decide where it is counted.
std::optional<GalleryEntry> Desk::facetEntry(
    const GalleryFilterKey &key, const FacetContext &context, const QString &id) const
{
    const auto found = m_photos.constFind(id);
    if (found == m_photos.cend())
        return std::nullopt;
    const Photo &photo = *found;
    if (key.hideDeferred && m_job && m_job->deferredReviews && m_job->deferredReviews->contains(id))
        return std::nullopt;
    if (key.tier) {
        const auto tier = reviewTierByID.constFind(id);
        if (tier == reviewTierByID.cend() || *tier != *key.tier)
            return std::nullopt;
    }
    if (key.coverage && !key.coverage->contains(id))
        return std::nullopt;
    if (key.stars != 0 && (!m_job || rating(*m_job, id) < key.stars))
        return std::nullopt;
    if (key.color) {
        if (!m_job || !m_job->finderColors)
            return std::nullopt;
        const auto color = m_job->finderColors->find(id);
        if (color == m_job->finderColors->end() || color->second != *key.color)
            return std::nullopt;
    }
    if (!context.query.isEmpty() && !GallerySearch::matches(id, displayName(photo), context.query))
        return std::nullopt;

    GalleryEntry entry;
    entry.readable = !photo.error;
    const QList<Topic> &storedTags = tagsByID.value(id);
    entry.tags = storedTags.isEmpty() ? QList<Topic> { Topic::untagged } : storedTags;
    if (!photo.error) {
        for (const OriginalFile &file : originals(photo)) {
            const QString format = FilePath::extension(file.path).toUpper();
            if (!entry.formats.contains(format))
                entry.formats.append(format);
        }
    }
    const auto proposal = m_proposals.find(id);
    if (proposal != m_proposals.end())
        entry.issues = proposal->second.technicalIssues.value_or(QList<TechnicalIssue>());
    entry.people = context.peopleByPhoto.value(id);
    entry.look = m_job ? look(*m_job, id) : std::nullopt;
    entry.direction = ::frameDirection(photo);
    entry.ratio = ::frameRatio(photo.width, photo.height);
    entry.color = ::imageColor(photo);

    FacetSet &failed = entry.failed;
    failed[bit(Facet::topic)] = key.topic && !entry.tags.contains(*key.topic);
    failed[bit(Facet::format)] = key.format && !entry.formats.contains(*key.format);
    failed[bit(Facet::issue)] = key.issue && !entry.issues.contains(*key.issue);
    failed[bit(Facet::direction)] = key.direction && entry.direction != key.direction;
    failed[bit(Facet::ratio)] = key.ratio && entry.ratio != key.ratio;
    failed[bit(Facet::imageColor)] = key.imageColor && entry.color != key.imageColor;
    failed[bit(Facet::look)] = key.look && entry.look != key.look;
    failed[bit(Facet::person)]
        = (key.person && !entry.people.contains(*key.person)) || (key.unassigned && !entry.people.isEmpty());
    return entry;
}

// One pass over `ids`, so that each facet's counts are those of the photos every other filter lets
// through.
FacetCounts Desk::galleryResults(
    const GalleryFilterKey &key, const QList<QString> &ids, bool countFacets) const
{
    FacetCounts result;
    const FacetContext context = facetContext(key);
    for (const QString &id : ids) {
        const std::optional<GalleryEntry> entry = facetEntry(key, context, id);
        if (!entry)
            continue;
        if (countEntry(result, *entry, 1, countFacets))
            result.matches.append(id);
    }
    return result;
}

std::pair<bool, qsizetype> Desk::listPlace(GalleryStatus status, const QString &id) const
{
    return { status == GalleryStatus::review && !urgentReview(id), capturePlace.value(id) };
}

void Desk::insertInPlace(QList<QString> &list, GalleryStatus status, const QString &id) const
{
    const std::pair<bool, qsizetype> place = listPlace(status, id);
    const auto at = std::lower_bound(
        list.cbegin(), list.cend(), place, [&](const QString &listed, const std::pair<bool, qsizetype> &key) {
            return listPlace(status, listed) < key;
        });
    list.insert(at, id);
}

void Desk::moveInGallery(const QSet<QString> &left, const QList<QString> &joined)
{
    const GalleryFilterKey &key = *lastGalleryFilter;
    const FacetContext context = facetContext(key);
    QSet<QString> unmatched;
    const auto move = [&](const QString &id, int by) {
        const std::optional<GalleryEntry> entry = facetEntry(key, context, id);
        if (!entry || !countEntry(cachedGallery, *entry, by, true))
            return;
        if (by < 0)
            unmatched.insert(id);
        else
            insertInPlace(cachedGallery.matches, key.status, id);
    };
    for (const QString &id : left)
        move(id, -1);
    if (!unmatched.isEmpty())
        cachedGallery.matches.removeIf([&unmatched](const QString &id) { return unmatched.contains(id); });
    for (const QString &id : joined)
        move(id, 1);
}

void Desk::carryGalleryMemos(
    const WeddingJob &previous, const QList<StatusMove> &moves, const QHash<QString, ReviewTier> &tiersBefore)
{
    // What the status lists and the entries read of a job besides its photos, plan and decisions (the
    // relations and the plan are the same whenever statuses are derived one photo at a time).
    const WeddingJob &open = *m_job;
    const bool sameInputs = previous.ratings == open.ratings && previous.starredIDs == open.starredIDs
        && previous.deferredReviews == open.deferredReviews && previous.finderColors == open.finderColors
        && previous.peopleGroups == open.peopleGroups && previous.lookFolders == open.lookFolders
        && previous.renamedStems == open.renamedStems;
    if (!sameInputs) {
        idsByStatus.clear();
        lastGalleryFilter.reset();
        return;
    }
    if (lastGalleryFilter && lastGalleryFilter->tier && tiersBefore != reviewTierByID)
        lastGalleryFilter.reset();
    if (lastGalleryFilter && !idsByStatus.contains(lastGalleryFilter->status))
        lastGalleryFilter.reset();

    for (auto &[status, list] : idsByStatus) {
        QSet<QString> left;
        QList<QString> joined;
        for (const StatusMove &move : moves) {
            if (move.from == status)
                left.insert(move.id);
            else if (move.to == status)
                joined.append(move.id);
        }
        if (!left.isEmpty())
            list.removeIf([&left](const QString &id) { return left.contains(id); });
        for (const QString &id : std::as_const(joined))
            insertInPlace(list, status, id);
        if (lastGalleryFilter && lastGalleryFilter->status == status)
            moveInGallery(left, joined);
    }
}

const FacetCounts &Desk::facets()
{
    const GalleryFilterKey key = galleryKey();
    if (lastGalleryFilter && *lastGalleryFilter == key)
        return cachedGallery;
    ++galleryQueries;
    cachedGallery = galleryResults(key, statusIDs(), true);
    lastGalleryFilter = key;
    return cachedGallery;
}

void Desk::relayGalleryChanges()
{
    for (Signal filterSignal : { &Desk::filterChanged, &Desk::reviewTierChanged,
             &Desk::hideDeferredReviewsChanged, &Desk::topicChanged, &Desk::fileFormatFilterChanged,
             &Desk::minimumRatingChanged, &Desk::colorFilterChanged, &Desk::frameDirectionChanged,
             &Desk::frameRatioChanged, &Desk::imageColorChanged, &Desk::issueFilterChanged,
             &Desk::lookFilterChanged, &Desk::personFilterChanged, &Desk::unassignedPeopleChanged,
             &Desk::coverageIDsChanged, &Desk::queryChanged })
        connect(this, filterSignal, this, &Desk::galleryChanged);
}
