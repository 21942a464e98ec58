#pragma once

#include "grouping/ReviewCluster.h"
#include "workspace/ReviewSections.h"

#include <QList>
#include <QString>

// What the review gallery shows for the current filters: the ordered photo ids every click, range, key
// and menu works on (the gallery list), and the sections the grid cuts them into. At most one kind of
// section is filled: review clusters under the review filter, capture scenes under the burst filter,
// similar-frame groups under the similar filter; every other filter is flat. A plain value made on each
// query.
struct GallerySections {
    // The gallery list: under the similar filter its sections' photos in section order, under the review
    // filter its clusters' photos in cluster order, under every other filter (burst included) the matches
    // as they are.
    QList<QString> ids;
    // The review clusters with their photos reduced to the matches (order, tier and reason kept); a
    // cluster left without photos is dropped.
    QList<ReviewCluster> reviews;
    QList<SceneSection> scenes;
    QList<BurstSection> similarGroups;
    // Burst and similar cards are the narrower ones.
    bool showingBursts = false;

    bool operator==(const GallerySections &) const = default;
};
