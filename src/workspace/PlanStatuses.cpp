#include "workspace/PlanStatuses.h"

#include "model/PhotoStatus.h"

PlanStatuses::PlanStatuses(const WeddingJob &job, const std::map<QString, Proposal> &plan)
    : m_job(job)
    , m_plan(plan)
{
    m_photos.reserve(job.photos.size());
    for (const Photo &photo : job.photos)
        m_photos.insert(photo.path, &photo);
}

GalleryStatus PlanStatuses::of(const QString &id) const
{
    // An id without a photo looks through the (then empty or foreign) photo list once.
    const Photo *photo = m_photos.value(id);
    return photo ? galleryStatus(m_job, *photo, m_plan) : galleryStatus(m_job, id, m_plan);
}

bool PlanStatuses::confirmedKeep(const QString &id) const
{
    const auto decision = m_job.decisions.find(id);
    return decision != m_job.decisions.end() && decision->second == ManualChoice::keep;
}
