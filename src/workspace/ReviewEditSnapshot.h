#pragma once

#include "model/ExplicitSwap.h"
#include "model/FinderColor.h"
#include "model/ManualChoice.h"
#include "model/MomentAnchor.h"
#include "model/PriorityFaceReference.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <map>
#include <optional>
#include <set>

struct WeddingJob;

// The manual review state of a job as it stood before one review edit: what undo restores. Every field
// but `jobID` is a copy of the job field of the same name; an absent field is recorded and restored as
// absent. Kept in memory only.
struct ReviewEditSnapshot {
    QUuid jobID;
    std::map<QString, ManualChoice> decisions;
    std::optional<std::set<QString>> deferredReviews;
    std::optional<QList<ExplicitSwap>> explicitSwaps;
    std::optional<std::map<QString, QString>> manualReplacements;
    std::optional<QList<MomentAnchor>> momentAnchors;
    std::optional<std::map<QString, int>> ratings;
    std::optional<std::set<QString>> starredIDs;
    std::optional<std::map<QString, FinderColor>> finderColors;
    std::optional<std::map<QString, QString>> renamedStems;
    std::optional<QList<PriorityFaceReference>> priorityFaceReferences;

    bool operator==(const ReviewEditSnapshot &) const = default;
};

// The job's manual review state, recorded under the job's id.
ReviewEditSnapshot reviewEditSnapshot(const WeddingJob &job);
// Puts the snapshot's fields back into `job`, absent ones absent; everything else stays.
void restore(WeddingJob &job, const ReviewEditSnapshot &snapshot);
