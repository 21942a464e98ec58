#pragma once

#include "model/ShootingType.h"
#include "model/Topic.h"
#include "model/WeddingJob.h"

#include <QList>

#include <optional>

// What the rules form offers after a scan, derived from the type being edited and what the scan found.
//
// Thread contract: pure.
struct PostScanContent {
    bool groupSets = false; // the type keeps group portraits and the job has a group of two or more photos
    bool moments = false; // the type is the wedding
    QList<Topic> topics; // the recognised topics that belong to the type's themes, in recognised order

    // Whether card ④ has anything to show after a scan.
    bool any() const { return moments || groupSets || !topics.isEmpty(); }
};

// `recognized` is what the controller lists as recognised for the open job (its type's themes with a
// photo tagged), `job` the open job (none counts as no groups).
PostScanContent postScanContent(
    ShootingType type, const std::optional<WeddingJob> &job, const QList<Topic> &recognized);

// The topic the minimum row edits: the chosen one while it is shown, else the first shown one.
std::optional<Topic> currentTopic(const std::optional<Topic> &selected, const QList<Topic> &shown);
