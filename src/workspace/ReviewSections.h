#pragma once

#include "grouping/CaptureScenes.h"
#include "model/PhotoGroup.h"

#include <QList>
#include <QString>

// The sections the review gallery cuts a filtered list of photos into. Plain values made on each query
// and never stored.

// One similar-frame section, identified by its group's `id`.
struct BurstSection {
    PhotoGroup group; // the similar-frame group
    int number = 0; // 1-based position of the group among all similar-frame groups
    QList<QString> photoIDs; // the matching photos: the kept ones first, then the others
    QList<QString> keptIDs; // every kept photo of the group, matching or not, in the group's order

    bool operator==(const BurstSection &) const = default;
};

// One capture-scene section, identified by the first photo id of its scene.
struct SceneSection {
    CaptureScene scene;
    int number = 0; // 1-based position of the scene among all capture scenes of two or more photos
    QList<QString> photoIDs; // the matching photos, in the scene's order
    int burstCount = 0; // the scene's photos, matching or not, that belong to a burst run

    bool operator==(const SceneSection &) const = default;
};
