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

// One pass over `ids`: the hard filters drop a photo outright; the facet filters only decide where it is
// counted, so that each facet's counts are those of the photos every other filter lets through.
FacetCounts Desk::galleryResults(
    const GalleryFilterKey &key, const QList<QString> &ids, bool countFacets) const
{
    FacetCounts result;

    QHash<QString, QList<QUuid>> peopleByPhoto;
    if (m_job && m_job->peopleGroups) {
        for (const PeopleGroup &group : *m_job->peopleGroups) {
            for (const QString &member : group.photos)
                peopleByPhoto[member].append(group.id);
        }
    }
    const QString query = GallerySearch::prepared(key.query);
    const QList<Topic> untagged { Topic::untagged };

    for (const QString &id : ids) {
        const auto found = m_photos.constFind(id);
        if (found == m_photos.cend())
            continue;
        const Photo &photo = *found;
        if (key.hideDeferred && m_job && m_job->deferredReviews && m_job->deferredReviews->contains(id))
            continue;
        if (key.tier) {
            const auto tier = reviewTierByID.constFind(id);
            if (tier == reviewTierByID.cend() || *tier != *key.tier)
                continue;
        }
        if (key.coverage && !key.coverage->contains(id))
            continue;
        if (key.stars != 0 && (!m_job || rating(*m_job, id) < key.stars))
            continue;
        if (key.color) {
            if (!m_job || !m_job->finderColors)
                continue;
            const auto color = m_job->finderColors->find(id);
            if (color == m_job->finderColors->end() || color->second != *key.color)
                continue;
        }
        if (!query.isEmpty() && !GallerySearch::matches(id, displayName(photo), query))
            continue;

        const QList<Topic> &storedTags = tagsByID.value(id);
        const QList<Topic> &photoTags = storedTags.isEmpty() ? untagged : storedTags;
        QList<QString> formats;
        if (!photo.error) {
            for (const OriginalFile &file : originals(photo)) {
                const QString format = FilePath::extension(file.path).toUpper();
                if (!formats.contains(format))
                    formats.append(format);
            }
        }
        const auto proposal = m_proposals.find(id);
        const QList<TechnicalIssue> issues = proposal != m_proposals.end()
            ? proposal->second.technicalIssues.value_or(QList<TechnicalIssue>())
            : QList<TechnicalIssue>();
        const QList<QUuid> people = peopleByPhoto.value(id);
        const std::optional<QString> photoLook = m_job ? look(*m_job, id) : std::nullopt;
        const std::optional<FrameDirection> direction = ::frameDirection(photo);
        const std::optional<FrameRatio> ratio = ::frameRatio(photo.width, photo.height);
        const std::optional<PhotoColor> color = ::imageColor(photo);

        FacetSet failed;
        failed[bit(Facet::topic)] = key.topic && !photoTags.contains(*key.topic);
        failed[bit(Facet::format)] = key.format && !formats.contains(*key.format);
        failed[bit(Facet::issue)] = key.issue && !issues.contains(*key.issue);
        failed[bit(Facet::direction)] = key.direction && direction != key.direction;
        failed[bit(Facet::ratio)] = key.ratio && ratio != key.ratio;
        failed[bit(Facet::imageColor)] = key.imageColor && color != key.imageColor;
        failed[bit(Facet::look)] = key.look && photoLook != key.look;
        failed[bit(Facet::person)]
            = (key.person && !people.contains(*key.person)) || (key.unassigned && !people.isEmpty());

        if (failed.none()) {
            result.matches.append(id);
            if (!photo.error)
                ++result.readableMatches;
        }
        if (!countFacets || failed.count() > 1)
            continue;
        const auto counts = [&failed](Facet facet) { return failed.none() || failed[bit(facet)]; };
        if (counts(Facet::topic)) {
            ++result.allTopics;
            for (Topic topic : photoTags)
                ++result.topics[topic];
        }
        if (counts(Facet::format) && !photo.error) {
            ++result.allFormats;
            for (const QString &format : std::as_const(formats))
                ++result.formats[format];
        }
        if (counts(Facet::issue)) {
            for (TechnicalIssue issue : issues)
                ++result.issues[issue];
        }
        if (counts(Facet::person)) {
            for (const QUuid &person : people)
                ++result.people[person];
            if (people.isEmpty())
                ++result.unassigned;
        }
        if (counts(Facet::look) && photoLook)
            ++result.looks[*photoLook];
        if (counts(Facet::direction) && direction)
            ++result.directions[*direction];
        if (counts(Facet::ratio) && ratio)
            ++result.ratios[*ratio];
        if (counts(Facet::imageColor) && color)
            ++result.colors[*color];
    }
    return result;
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
