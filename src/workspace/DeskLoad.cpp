#include "workspace/Desk.h"

#include "model/EffectiveRules.h"
#include "model/UuidText.h"
#include "model/Workspace.h"

void Desk::load(const WeddingJob &job, bool refreshRelations)
{
    // Every call derives the photo map afresh for now, so `refreshRelations` changes nothing yet; it
    // matters once the derived relations of an unchanged job are reused.
    const Batch batch(*this);

    WeddingJob prepared = job;
    applyEyeSettings(prepared);
    if (prepared.finished && !prepared.plan && m_services.propose)
        prepared.plan = m_services.propose(prepared);

    const bool sameProject = m_job && m_job->id == prepared.id;
    if (!sameProject) {
        projectPreviewDirectory = Workspace::root().resolved(QUrl(uuidText(prepared.id) + u'/'));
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

    assign(m_job, std::move(prepared), &Desk::jobChanged);
    const WeddingJob &open = *m_job;

    // The draft's note is shown as text; it is read again whenever the rules are used.
    Rules rules = open.rules;
    if (!rules.note.isEmpty())
        rules.usesNote = false;
    assign(m_rules, std::move(rules), &Desk::rulesChanged);
    assign(m_selectedType, type(open), &Desk::selectedTypeChanged);
    assign(m_recursive, open.recursive, &Desk::recursiveChanged);

    assign(m_proposals, open.plan.value_or(ProposalMap()), &Desk::proposalsChanged);

    PhotoMap photos;
    photos.reserve(open.photos.size());
    for (const Photo &photo : open.photos)
        photos.insert(photo.path, photo);
    assign(m_photos, std::move(photos), &Desk::photosChanged);

    assign(m_result, m_lastAttempt ? std::optional(m_lastAttempt->location) : open.lastDelivery,
        &Desk::resultChanged);
}
