/*
 * Seeds the member set with the reference, so append skips the reference itself as well as ids
 * already listed.
 */
#include "grouping/PhotoComparison.h"

PhotoComparison::PhotoComparison(const QString &reference, std::optional<ReviewEvidence> review)
    : reference(reference)
    , review(std::move(review))
    , members({ reference })
{
}

void PhotoComparison::append(const QList<QString> &ids)
{
    for (const QString &id : ids) {
        if (members.contains(id))
            continue;
        members.insert(id);
        candidates.append(id);
    }
}
