#pragma once

#include "gallery/SectionHeaders.h"
#include "model/FinderColor.h"
#include "model/GalleryStatus.h"
#include "model/Topic.h"
#include "workspace/GallerySections.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// One section of the grid as it is shown: its header (none for the flat grid), the photo ids of its cards
// in order, and whether they are cards of a burst or similar-frame section.
struct GridSection {
    enum class Kind { flat, review, scene, similar };

    Kind kind = Kind::flat;
    int source = -1; // its position among the gallery's reviews, scenes or similar groups
    std::optional<SectionHeader> header;
    QList<QString> ids;
    bool inBurst = false;

    bool operator==(const GridSection &) const = default;
};

// The grid's sections for the gallery, the first kind that has any winning: review clusters, capture
// scenes, similar-frame groups; else one flat section of the whole gallery list (none when it is empty).
QList<GridSection> gridSections(const GallerySections &gallery, const QHash<QString, GalleryStatus> &statusByID);

// What the grid's scroll position belongs to: the status filter's text, then the topic's and the colour
// label's when set. A new key starts the grid again at the top; the other filters leave it where it is.
QString gridScrollKey(GalleryStatus filter, std::optional<Topic> topic, std::optional<FinderColor> color);
