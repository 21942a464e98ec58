#pragma once

#include "model/Topic.h"
#include "model/WeddingMoment.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

struct WeddingJob;

// One continuous shooting sequence of a wedding job, for the coverage protection and the review pages'
// candidates of a moment. Computed per job, never stored. Dates are seconds since 2001-01-01 UTC.
struct WeddingSequenceCoverage {
    QString id; // the first photo's id, unique among one job's sequences
    QList<QString> photos; // photo ids in capture order, at least two
    std::optional<WeddingMoment> moment; // the moment most of its photos point to, absent without one
    std::optional<double> started; // capture time of the first photo

    bool operator==(const WeddingSequenceCoverage &) const = default;
};

// The shooting sequences (`SceneSelection::timeline`) of the job's readable photos that hold two photos
// or more, in capture order of their first photos; none when the job's type is set to anything but a
// wedding. A sequence's moment is voted: a photo whose tags confirm a moment other than the ceremony
// gives two votes to the first one it confirms, any other photo one vote per moment hint; the moment
// with most votes, at least two, wins, ties going to the earlier moment in identification order.
//
// Thread contract: pure; any thread may call it on its own copy of a job. Each photo's tags are
// computed once.
QList<WeddingSequenceCoverage> weddingSequences(const WeddingJob &job);

// The same from the tags of the job's photos already worked out (`tags`, keyed by path).
QList<WeddingSequenceCoverage> weddingSequences(
    const WeddingJob &job, const QHash<QString, QList<Topic>> &tagsByID);
