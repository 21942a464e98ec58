/*
 * Compares two generations of a job photo by photo, each judged under its own plan, and reports
 * the crossings of the keep boundary.
 */
#include "workspace/RescreenChanges.h"

#include "model/CaptureOrder.h"
#include "workspace/PlanStatuses.h"

QList<SelectionChange> rescreenChanges(const WeddingJob &before, const WeddingJob &after)
{
    // Named locals, because PlanStatuses keeps references to the plans and temporaries would be
    // gone before the loop.
    const std::map<QString, Proposal> oldPlan = before.plan.value_or(std::map<QString, Proposal>());
    const std::map<QString, Proposal> newPlan = after.plan.value_or(std::map<QString, Proposal>());
    const PlanStatuses old(before, oldPlan);
    const PlanStatuses now(after, newPlan);
    QList<SelectionChange> changes;
    for (const QString &id : orderedIDs(after)) {
        const GalleryStatus was = old.of(id);
        const GalleryStatus is = now.of(id);
        // Review to keep passes and is reported; exclude to review is skipped.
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
