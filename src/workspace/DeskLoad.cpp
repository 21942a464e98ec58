#include "workspace/Desk.h"

#include "grouping/BurstCadence.h"
#include "model/CaptureOrder.h"
#include "model/EffectiveRules.h"
#include "model/PhotoStatus.h"
#include "model/PhotoTags.h"
#include "model/ShootingTypeThemes.h"
#include "model/UuidText.h"
#include "model/Workspace.h"

#include <exception>
#include <utility>

namespace {

std::optional<int> firstTopicRevision(const WeddingJob &job)
{
    return job.photos.isEmpty() ? std::nullopt : job.photos.first().topicRevision;
}

// Whether the relations derived from `open` still hold for `next`, a later job of the same project: the
// frequent edits (decisions, stars, colours, names) change none of what they are derived from.
bool relationsCarryOver(const WeddingJob &open, const WeddingJob &next)
{
    return open.finished == next.finished && open.photos.size() == next.photos.size()
        && firstTopicRevision(open) == firstTopicRevision(next) && type(open) == type(next)
        && open.manualTopics == next.manualTopics && open.suggestedTopics == next.suggestedTopics
        && open.stillOverrides == next.stillOverrides;
}

// The job's photo ids in capture order, a path the job lists twice only once.
QList<QString> distinctOrderedIDs(const WeddingJob &job)
{
    QList<QString> ordered = orderedIDs(job);
    QSet<QString> seen;
    seen.reserve(ordered.size());
    ordered.removeIf([&seen](const QString &id) {
        if (seen.contains(id))
            return true;
        seen.insert(id);
        return false;
    });
    return ordered;
}

// The ids whose decision differs between two decision maps (either one may lack it), in id order.
QList<QString> changedDecisions(
    const std::map<QString, ManualChoice> &before, const std::map<QString, ManualChoice> &after)
{
    QList<QString> changed;
    auto old = before.cbegin();
    auto now = after.cbegin();
    while (old != before.cend() || now != after.cend()) {
        if (now == after.cend() || (old != before.cend() && old->first < now->first)) {
            changed.append(old++->first);
        } else if (old == before.cend() || now->first < old->first) {
            changed.append(now++->first);
        } else {
            if (old->second != now->second)
                changed.append(now->first);
            ++old;
            ++now;
        }
    }
    return changed;
}

// Whether the review clusters of `previous` hold for `next` over the same review photos: what the
// clusters read of a job besides the photos and the plan (the priority faces, the groups and what the
// tags are read from) is the same.
bool clustersCarryOver(const WeddingJob &previous, const WeddingJob &next)
{
    return previous.priorityFaceReferences == next.priorityFaceReferences && previous.groups == next.groups
        && type(previous) == type(next) && previous.manualTopics == next.manualTopics
        && previous.momentAnchors == next.momentAnchors && previous.stillOverrides == next.stillOverrides;
}

} // namespace

bool Desk::needsProposal(const WeddingJob &job) const
{
    return job.finished && !job.plan && m_services.propose;
}

bool Desk::appliesAsGiven(const WeddingJob &job) const
{
    return !needsProposal(job) && !eyeSettingsPending(job);
}

// Applies a job in one main-thread turn: the change signals are held until the whole derived state is
// consistent. The relations (scenes, runs, sequences, capture order, photo map, tags and comparison
// groups) are derived again only for another project, on request, or when the job changed what they are
// derived from; statuses, counts and review clusters follow every call (derived again for the photos
// whose inputs changed), and the memos are dropped.
void Desk::load(WeddingJob job, bool refreshRelations)
{
    const Batch batch(*this);

    applyEyeSettings(job);
    if (needsProposal(job)) {
        // Applying a job never fails: without a proposal the job opens with an empty plan and is
        // proposed again the next time it is applied.
        try {
            job.plan = m_services.propose(job);
        } catch (const std::exception &) {
        }
    }

    const bool sameProject = m_job && m_job->id == job.id;
    const bool reuse = !refreshRelations && sameProject && relationsCarryOver(*m_job, job);
    if (!reuse)
        rebuildSceneRelations(job);
    if (!sameProject)
        resetProjectState(job.id);

    // The job applied before, while the new one keeps the relations derived from it: what the statuses
    // and clusters were derived from.
    std::optional<WeddingJob> previous = reuse ? std::exchange(m_job, std::nullopt) : std::nullopt;
    assign(m_job, std::move(job), &Desk::jobChanged);
    const WeddingJob &open = *m_job;

    // The draft's note is shown as text; it is read again whenever the rules are used.
    Rules rules = open.rules;
    if (!rules.note.isEmpty())
        rules.usesNote = false;
    assign(m_rules, std::move(rules), &Desk::rulesChanged);
    assign(m_selectedType, type(open), &Desk::selectedTypeChanged);
    assign(m_recursive, open.recursive, &Desk::recursiveChanged);

    if (m_topic && *m_topic != Topic::untagged && !::themes(m_selectedType).contains(*m_topic))
        assign(m_topic, std::nullopt, &Desk::topicChanged);

    // An equal plan is announced without copying it again.
    const bool sameProposals = open.plan ? m_proposals == *open.plan : m_proposals.empty();
    if (sameProposals)
        announce(&Desk::proposalsChanged);
    else
        assign(m_proposals, open.plan.value_or(ProposalMap()), &Desk::proposalsChanged);

    if (!reuse)
        rebuildPhotoRelations(open);
    const QHash<QString, ReviewTier> tiersBefore = reviewTierByID;
    const std::optional<QList<StatusMove>> moves = deriveStatuses(previous, sameProposals);

    // The memos refill when a page asks for them again; the gallery's follow a change of statuses alone.
    if (moves) {
        carryGalleryMemos(*previous, *moves, tiersBefore);
    } else {
        idsByStatus.clear();
        lastGalleryFilter.reset();
    }
    cachedMoments.reset();
    cachedShortfalls.reset();
    cachedUnkeptPortraitGroups.reset();

    assign(m_result, m_lastAttempt ? std::optional(m_lastAttempt->location) : open.lastDelivery,
        &Desk::resultChanged);
    announce(&Desk::coverageChanged);
    announce(&Desk::galleryChanged);
}

const QHash<QString, qsizetype> &Desk::firstRecords(const QList<Photo> &photos)
{
    if (photos != m_recordedPhotos) {
        m_firstRecords.clear();
        m_firstRecords.reserve(photos.size());
        for (qsizetype i = 0; i < photos.size(); ++i) {
            if (!m_firstRecords.contains(photos[i].path))
                m_firstRecords.insert(photos[i].path, i);
        }
    }
    // An equal list is taken too, so that the jobs copied from this one compare at once.
    m_recordedPhotos = photos;
    return m_firstRecords;
}

// Each photo's status is that of its first record under the job's decisions and plan; the starred count
// reads the ratings and the old star marks; the review clusters are made of the review photos in capture
// order. With `previous` (the same project's job, its relations kept) and an equal plan, the statuses are
// derived again only for the photos whose decision changed, the starred count only when the ratings or
// marks changed, and the clusters only when their photos or what they read changed.
std::optional<QList<Desk::StatusMove>> Desk::deriveStatuses(
    const std::optional<WeddingJob> &previous, bool sameProposals)
{
    const WeddingJob &open = *m_job;
    const QHash<QString, qsizetype> &records = firstRecords(open.photos);
    const bool incremental = previous && sameProposals && previous->photos == open.photos;
    const QList<QString> changed
        = incremental ? changedDecisions(previous->decisions, open.decisions) : QList<QString>();
    // Whether a photo came into or left the review status, or a review photo's decision changed (the
    // clusters read it: the photographer's own doubt is the urgent tier).
    bool reviewChanged = false;
    std::optional<QList<StatusMove>> moves;
    if (incremental) {
        moves.emplace();
        for (const QString &id : changed) {
            const auto status = statusByID.find(id);
            if (status == statusByID.end())
                continue;
            const GalleryStatus now = galleryStatus(open, open.photos[records.value(id)], m_proposals);
            reviewChanged = reviewChanged || *status == GalleryStatus::review || now == GalleryStatus::review;
            if (now == *status)
                continue;
            moves->append(StatusMove { id, *status, now });
            if (--statusCounts[*status] == 0)
                statusCounts.erase(*status);
            ++statusCounts[now];
            *status = now;
        }
    } else {
        statusByID.clear();
        statusByID.reserve(records.size());
        statusCounts.clear();
        for (auto record = records.cbegin(); record != records.cend(); ++record) {
            const GalleryStatus status = galleryStatus(open, open.photos[record.value()], m_proposals);
            statusByID.insert(record.key(), status);
            ++statusCounts[status];
        }
    }
    if (!incremental || previous->ratings != open.ratings || previous->starredIDs != open.starredIDs) {
        int rated = 0;
        for (auto it = statusByID.cbegin(); it != statusByID.cend(); ++it) {
            if (rating(open, it.key()) > 0)
                ++rated;
        }
        statusCounts[GalleryStatus::starred] = rated;
    }

    if (incremental && !reviewChanged && clustersCarryOver(*previous, open))
        return moves;
    QList<QString> reviewIDs;
    for (const QString &id : std::as_const(orderedPhotoIDs)) {
        if (statusByID.value(id, GalleryStatus::keep) == GalleryStatus::review)
            reviewIDs.append(id);
    }
    reviewClusters = ReviewCluster::sections(reviewIDs, open, m_photos, m_proposals);
    reviewTierByID.clear();
    for (const ReviewCluster &cluster : std::as_const(reviewClusters)) {
        for (const QString &id : cluster.photos)
            reviewTierByID.insert(id, cluster.tier);
    }
    return moves;
}

void Desk::rebuildSceneRelations(const WeddingJob &job)
{
    ++relationRebuilds;
    shootingScenes.clear();
    if (job.finished) {
        shootingScenes = CaptureScenes::classify(job);
        shootingScenes.removeIf([](const CaptureScene &scene) { return scene.photoIDs.size() < 2; });
    }
    sceneByPhoto.clear();
    for (const CaptureScene &scene : std::as_const(shootingScenes)) {
        for (const QString &id : scene.photoIDs)
            sceneByPhoto.insert(id, scene.photoIDs.first());
    }
    runByPhoto.clear();
    for (const QList<QString> &run : BurstCadence::runs(shootingScenes, job.photos)) {
        for (const QString &id : run)
            runByPhoto.insert(id, run);
    }
    weddingSequences = job.finished ? ::weddingSequences(job) : QList<WeddingSequenceCoverage>();
    orderedPhotoIDs = distinctOrderedIDs(job);
    capturePlace.clear();
    capturePlace.reserve(orderedPhotoIDs.size());
    for (qsizetype i = 0; i < orderedPhotoIDs.size(); ++i)
        capturePlace.insert(orderedPhotoIDs[i], i);
}

void Desk::resetProjectState(const QUuid &id)
{
    projectPreviewDirectory = Workspace::root().resolved(QUrl(uuidText(id) + u'/'));
    assign(m_lastAttempt, std::nullopt, &Desk::lastAttemptChanged);
    retryExport = nullptr;
    recentEdits.clear();
    assign(m_replacementNotice, std::nullopt, &Desk::replacementNoticeChanged);
    assign(m_filter, GalleryStatus::keep, &Desk::filterChanged);
    assign(m_reviewTier, std::nullopt, &Desk::reviewTierChanged);
    assign(m_hideDeferredReviews, false, &Desk::hideDeferredReviewsChanged);
    assign(m_topic, std::nullopt, &Desk::topicChanged);
    assign(m_coverageIDs, std::nullopt, &Desk::coverageIDsChanged);
    assign(m_colorFilter, std::nullopt, &Desk::colorFilterChanged);
    assign(m_minimumRating, 0, &Desk::minimumRatingChanged);
    assign(m_frameDirection, std::nullopt, &Desk::frameDirectionChanged);
    assign(m_frameRatio, std::nullopt, &Desk::frameRatioChanged);
    assign(m_imageColor, std::nullopt, &Desk::imageColorChanged);
    assign(m_fileFormatFilter, std::nullopt, &Desk::fileFormatFilterChanged);
    assign(m_issueFilter, std::nullopt, &Desk::issueFilterChanged);
    assign(m_lookFilter, std::nullopt, &Desk::lookFilterChanged);
    assign(m_personFilter, std::nullopt, &Desk::personFilterChanged);
    assign(m_unassignedPeople, false, &Desk::unassignedPeopleChanged);
    assign(m_query, QString(), &Desk::queryChanged);
}

void Desk::rebuildPhotoRelations(const WeddingJob &job)
{
    PhotoMap photos;
    photos.reserve(job.photos.size());
    for (const Photo &photo : job.photos) {
        if (!photos.contains(photo.path))
            photos.insert(photo.path, photo);
    }
    assign(m_photos, std::move(photos), &Desk::photosChanged);

    // Each record's tags are worked out once, for the gallery's tags and for the moments the photos
    // confirm (whose memo asks only when what the tags are read from changed).
    QList<std::optional<QList<Topic>>> recordTags(job.photos.size());
    const auto tagsAt = [&job, &recordTags](qsizetype i) {
        std::optional<QList<Topic>> &known = recordTags[i];
        if (!known)
            known = tags(job, job.photos[i]);
        return *known;
    };
    momentMembers.of(job, tagsAt);

    const QList<Topic> &typeThemes = ::themes(m_selectedType);
    const QSet<Topic> allowed(typeThemes.cbegin(), typeThemes.cend());
    tagsByID.clear();
    tagsByID.reserve(m_photos.size());
    const QHash<QString, qsizetype> &records = firstRecords(job.photos);
    for (auto record = records.cbegin(); record != records.cend(); ++record) {
        QList<Topic> topics;
        if (!job.photos[record.value()].error) {
            topics = tagsAt(record.value());
            topics.removeIf([&allowed](Topic topic) { return !allowed.contains(topic); });
        }
        tagsByID.insert(record.key(), std::move(topics));
    }

    rebuildComparisonGroups(job);
}
