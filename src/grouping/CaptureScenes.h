#pragma once

#include "model/PathTopics.h"
#include "model/Topic.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

struct WeddingJob;

// One capture scene: a stretch of consecutive photos that share a scene folder, a look and a wedding
// moment, without a long pause and without a clear change of colour and light. Dates are seconds since
// 2001-01-01 UTC (the camera's clock read as UTC).
struct CaptureScene {
    QList<QString> photoIDs; // in capture order; never empty in a result of `classify`
    std::optional<double> started; // capture time of the first photo, absent when it has none
    std::optional<double> ended; // capture time of the last photo, absent when it has none

    bool operator==(const CaptureScene &) const = default;
};

// The division of a job into capture scenes, the sections of the gallery and the units of the
// proposal engine and the burst search.
//
// Thread contract: pure functions over values; any thread may call them on its own copy of a job.
namespace CaptureScenes {

// The job's photos in capture order (`orderedIDs`; ids without a photo are skipped, and a path the job
// lists twice counts once, as its first record), cut into scenes where the scene folder changes, dated
// photos give way to undated ones, the wedding moment or the look changes, more than 150 s pass between
// two frames, or colour, light and the indoor/outdoor setting change clearly on both sides of a frame.
// No photos, no scenes.
QList<CaptureScene> classify(const WeddingJob &job);

// The same from each photo's tags and path topics already worked out for this job (keyed by path, as
// `tags` and `pathTopicsByID` give them): the same scenes, for a run that shares them.
QList<CaptureScene> classify(const WeddingJob &job, const QHash<QString, QList<Topic>> &tagsByID,
    const QHash<QString, PathTopics> &pathTopicsByID);

} // namespace CaptureScenes
