#pragma once

#include "model/PathTopics.h"
#include "model/Photo.h"
#include "model/Topic.h"

#include <QHash>
#include <QList>
#include <QString>

struct WeddingJob;

// Sharpness counted relative to each capture scene, for the proposal engine's scores.
//
// Thread contract: pure; any thread may call it on its own copies.
namespace SceneScores {

// Per photo id, what to add to the photo's score: the photo's target (2 to 14, by how sharp it is
// against the robust spread of its scene's sharpness: 8 at the scene's median, 2 points per spread
// unit, capped at 3 units either way) less its sharpness capped at 12. Empty unless the job's rule
// `normalizeSceneScores` is true. Scenes with fewer than 3 readable photos of finite sharpness in
// `photos`, or whose sharpness hardly varies, give no entries; photos missing from `photos` get none.
QHash<QString, double> adjustments(const WeddingJob &job, const QHash<QString, Photo> &photos);

// The same with the photos' tags and path topics already worked out (see `CaptureScenes::classify`).
QHash<QString, double> adjustments(const WeddingJob &job, const QHash<QString, Photo> &photos,
    const QHash<QString, QList<Topic>> &tagsByID, const QHash<QString, PathTopics> &pathTopicsByID);

} // namespace SceneScores
