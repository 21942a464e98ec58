#pragma once

#include "model/GalleryStatus.h"
#include "model/Photo.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// The walk through the review queue from the comparison of one photo under review.
namespace ReviewWalk {

// The photo to review after `reference`: after the reference's first place in `queue`, the first id still
// under review (`statusByID`) that is unknown to `photos` or readable. None when the reference is not in
// the queue or nothing after it qualifies; photos before it are never revisited.
std::optional<QString> next(const QList<QString> &queue, const QString &reference,
    const QHash<QString, GalleryStatus> &statusByID, const QHash<QString, Photo> &photos);

} // namespace ReviewWalk
