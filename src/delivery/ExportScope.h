#pragma once

#include "model/FinderColor.h"
#include "model/GalleryStatus.h"
#include "model/Topic.h"

#include <QSet>
#include <QString>

#include <optional>
#include <set>

// The star rule of a delivery scope: exactly n stars, at least n, any rating, or rated at all.
struct ExportRating {
    enum class Kind { exact, atLeast, any, rated };

    Kind kind = Kind::any;
    int stars = 0; // for `exact` and `atLeast`

    bool operator==(const ExportRating &) const = default;
};

// Which photos of the open job a delivery or publish run takes. Empty sets and absent values impose no
// condition, nor does the rating `any`; a default scope is the empty one.
struct ExportScope {
    std::optional<GalleryStatus> status;
    ExportRating rating;
    std::optional<FinderColor> color;
    bool burstsOnly = false;
    bool similarOnly = false;
    std::set<Topic> topics;
    QSet<QString> formats; // upper-cased file extensions

    bool operator==(const ExportScope &) const = default;
};
