#include "workspace/RescreenChanges.h"

#include "model/CaptureOrder.h"
#include "model/PhotoStatus.h"

#include <QHash>

namespace {

// The gallery status of every photo of a job, looked up by id in constant time.
class Statuses {
public:
    Statuses(const WeddingJob &job)
        : m_job(job)
        , m_plan(job.plan.value_or(std::map<QString, Proposal>()))
    {
        m_photos.reserve(job.photos.size());
        for (const Photo &photo : job.photos)
            m_photos.insert(photo.path, &photo);
    }

    GalleryStatus of(const QString &id) const
    {
        const Photo *photo = m_photos.value(id);
        return photo ? galleryStatus(m_job, *photo, m_plan) : galleryStatus(m_job, id, m_plan);
    }

    const std::map<QString, Proposal> &plan() const { return m_plan; }

private:
    const WeddingJob &m_job;
    std::map<QString, Proposal> m_plan;
    QHash<QString, const Photo *> m_photos;
};

} // namespace

QList<SelectionChange> rescreenChanges(const WeddingJob &before, const WeddingJob &after)
{
    const Statuses old(before);
    const Statuses now(after);
    const std::map<QString, Proposal> &newPlan = now.plan();
    QList<SelectionChange> changes;
    for (const QString &id : orderedIDs(after)) {
        const GalleryStatus was = old.of(id);
        const GalleryStatus is = now.of(id);
        if (was == is || (was != GalleryStatus::keep && is != GalleryStatus::keep))
            continue;
        SelectionChange change { id, rawValue(was), rawValue(is), std::nullopt, QString() };
        if (const auto proposal = newPlan.find(id); proposal != newPlan.end()) {
            change.reference = proposal->second.comparisonReference;
            change.reason = proposal->second.reason;
        }
        changes.append(change);
    }
    return changes;
}
