#pragma once

#include "model/GalleryStatus.h"
#include "model/Photo.h"
#include "model/Proposal.h"
#include "model/WeddingJob.h"

#include <QHash>
#include <QString>

#include <map>

// The gallery status of the photo ids of one job under one plan, each looked up in constant time, so that
// a pass over every photo of a job stays linear. Holds references to the job and the plan: both must
// outlive it unchanged.
//
// Thread contract: a plain value over the caller's copies; any thread.
class PlanStatuses {
public:
    PlanStatuses(const WeddingJob &job, const std::map<QString, Proposal> &plan);

    // `galleryStatus` of the id under the plan.
    GalleryStatus of(const QString &id) const;
    // The job's stored decision for the id is keep.
    bool confirmedKeep(const QString &id) const;

private:
    const WeddingJob &m_job;
    const std::map<QString, Proposal> &m_plan;
    QHash<QString, const Photo *> m_photos;
};
