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

} // namespace

// Applies a job in one main-thread turn: the change signals are held until the whole derived state is
// consistent. The relations (scenes, runs, sequences, capture order, photo map, tags and comparison
// groups) are derived again only for another project, on request, or when the job changed what they are
// derived from; statuses, counts and review clusters follow every call, and the memos are dropped.
void Desk::load(const WeddingJob &job, bool refreshRelations)
{
    const Batch batch(*this);

    WeddingJob prepared = job;
    applyEyeSettings(prepared);
    if (prepared.finished && !prepared.plan && m_services.propose) {
        // Applying a job never fails: without a proposal the job opens with an empty plan and is
        // proposed again the next time it is applied.
        try {
            prepared.plan = m_services.propose(prepared);
        } catch (const std::exception &) {
        }
    }

    const bool sameProject = m_job && m_job->id == prepared.id;
    const bool reuse = !refreshRelations && sameProject && relationsCarryOver(*m_job, prepared);
    if (!reuse)
        rebuildSceneRelations(prepared);
    if (!sameProject)
        resetProjectState(prepared.id);

    assign(m_job, std::move(prepared), &Desk::jobChanged);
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

    assign(m_proposals, open.plan.value_or(ProposalMap()), &Desk::proposalsChanged);

    // A path the job lists twice is read from its first record, here as in the grouping.
    statusByID.clear();
    statusByID.reserve(open.photos.size());
    for (const Photo &photo : open.photos) {
        if (!statusByID.contains(photo.path))
            statusByID.insert(photo.path, galleryStatus(open, photo, m_proposals));
    }
    statusCounts.clear();
    int rated = 0;
    for (auto it = statusByID.cbegin(); it != statusByID.cend(); ++it) {
        ++statusCounts[it.value()];
        if (rating(open, it.key()) > 0)
            ++rated;
    }
    statusCounts[GalleryStatus::starred] = rated;

    if (!reuse)
        rebuildPhotoRelations(open);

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

    // The memos refill when a page asks for them again.
    idsByStatus.clear();
    lastGalleryFilter.reset();
    cachedMoments.reset();
    cachedShortfalls.reset();
    cachedUnkeptPortraitGroups.reset();

    assign(m_result, m_lastAttempt ? std::optional(m_lastAttempt->location) : open.lastDelivery,
        &Desk::resultChanged);
    announce(&Desk::coverageChanged);
    announce(&Desk::galleryChanged);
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

    const QList<Topic> &typeThemes = ::themes(m_selectedType);
    const QSet<Topic> allowed(typeThemes.cbegin(), typeThemes.cend());
    tagsByID.clear();
    tagsByID.reserve(m_photos.size());
    for (const Photo &photo : std::as_const(m_photos)) {
        QList<Topic> topics;
        if (!photo.error) {
            topics = tags(job, photo);
            topics.removeIf([&allowed](Topic topic) { return !allowed.contains(topic); });
        }
        tagsByID.insert(photo.path, std::move(topics));
    }

    rebuildComparisonGroups(job);
}
