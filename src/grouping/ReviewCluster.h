#pragma once

#include "model/Photo.h"
#include "model/Proposal.h"
#include "model/ReviewTier.h"
#include "model/WeddingJob.h"

#include <QHash>
#include <QList>
#include <QString>

#include <map>

// The photos that wait for the photographer's review, sorted into clusters: each photo gets a tier (how
// urgently it needs a look) and a short reason, and consecutive photos of one camera and folder with the
// same tier and reason that are copies of one frame share a cluster. Recomputed whenever a job is
// applied; nothing is stored.
struct ReviewCluster {
    ReviewTier tier = ReviewTier::later; // fixed at creation
    QString reason; // the cluster's title, fixed at creation; never empty
    QList<QString> photos; // in the order they were added; the first is the cluster's anchor

    bool operator==(const ReviewCluster &) const = default;

    // The clusters of `ids` (photo ids in capture order; ids without an entry in `photos` are skipped),
    // most urgent first, then by the anchors' capture times (undated anchors last), then by anchor id in
    // plain text order. A photo joins only the last cluster so far, compared with that cluster's anchor.
    // `proposals` are the engine's verdicts by photo id; a photo may have none.
    //
    // Pure over values; safe on any thread.
    static QList<ReviewCluster> sections(const QList<QString> &ids, const WeddingJob &job,
        const QHash<QString, Photo> &photos, const std::map<QString, Proposal> &proposals);
};
