#pragma once

#include "delivery/DeliveryAttempt.h"
#include "delivery/OriginalFormat.h"
#include "model/Proposal.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

#include <map>
#include <optional>

struct WeddingJob;

namespace Delivery {

// What a delivery run did, as its two closing text files tell it: the plan it worked from, the photos it
// chose, the files it planned and the attempt with every copy, failure and warning so far (a resumed
// run's attempt still holds the earlier run's copies).
struct Outcome {
    std::map<QString, Proposal> plan; // the job's stored plan or a fresh proposal
    QList<QString> kept; // photo ids delivered as chosen, in capture order
    QList<QString> review; // photo ids delivered for review, in capture order
    std::optional<QSet<QString>> specificIDs; // the run was given exactly these photos
    OriginalFormat format;
    bool copyExistingXMP = false;
    bool writeRatings = false;
    int xmpWritten = 0; // sidecars written with ratings or labels
    std::map<QString, QString> exportPaths; // original's source path -> its path in the delivery folder
    Attempt attempt;
};

// "筛选清单.csv": one row per original of every photo in group order (restricted to `specificIDs` and
// the format), 17 quoted cells under a fixed header; UTF-8 with a byte-order mark, CR LF line ends.
// Cells that a spreadsheet would read as a formula get a leading apostrophe. Throws the CullError of
// an invalid new name (model/PhotoNames.h). Pure.
QByteArray deliveryList(const WeddingJob &job, const Outcome &outcome);

// "本单规则.txt": the run's status, the job's type and counts, the XMP lines asked for, the wedding
// moments against what was copied, and every failure and warning sorted by key. UTF-8 without a
// byte-order mark, LF line ends, a final line feed. Pure.
QByteArray rulesSummary(const WeddingJob &job, const Outcome &outcome);

} // namespace Delivery
