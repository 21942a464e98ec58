/*
 * Builds one menu item per wedding moment, with its tick worked out from the job's anchors at the
 * time of the call and an edit that runs later, when the item is chosen. Without a job or anchors
 * nothing is ticked.
 */
#include "gallery/MomentItems.h"

#include "model/EnumText.h"
#include "workspace/Desk.h"

#include <algorithm>

QList<MomentItem> momentItems(Desk &desk, const QList<QString> &targetIDs)
{
    const QList<MomentAnchor> anchors
        = desk.job() ? desk.job()->momentAnchors.value_or(QList<MomentAnchor> {}) : QList<MomentAnchor> {};
    QList<MomentItem> items;
    for (const WeddingMoment moment : allCases<WeddingMoment>()) {
        // `std::all_of` is true for an empty list, so without the first test every moment would be
        // ticked when there are no targets.
        const bool checked = !targetIDs.isEmpty()
            && std::all_of(targetIDs.cbegin(), targetIDs.cend(), [&](const QString &id) {
                   return std::any_of(anchors.cbegin(), anchors.cend(), [&](const MomentAnchor &anchor) {
                       return anchor.id == id && anchor.moment == moment;
                   });
               });
        // The ids are captured by value because the closure outlives this call.
        items.append({ moment, rawValue(moment), checked, [&desk, targetIDs, moment] {
                          for (const QString &id : targetIDs) {
                              // A copy: the edit replaces the workspace's photos.
                              const std::optional<Photo> photo = desk.photos().contains(id)
                                  ? std::optional(desk.photos().value(id))
                                  : std::nullopt;
                              if (photo)
                                  desk.setAnchor(*photo, moment);
                          }
                      } });
    }
    return items;
}
