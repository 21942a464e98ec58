#pragma once

#include "model/Photo.h"
#include "model/Proposal.h"
#include "model/WeddingMoment.h"

#include <QList>
#include <QString>

#include <map>
#include <optional>

struct WeddingJob;

// The photos the fill sheet offers when the kept photos fall short, best first: readable photos the
// photographer has not decided on whose proposal (in `proposals`, photo id -> proposal) sets them aside
// as a similar alternate with a fill score and no technical issue; with a `moment`, only those whose tags
// confirm it. Ordered by fill score, highest first, equal scores by path in plain text order
// ("a/IMG_10.jpg" before "a/IMG_2.jpg"). Empty without proposals.
//
// Pure and total; any thread may call it on its own copies.
QList<Photo> fillCandidates(
    const WeddingJob &job, std::optional<WeddingMoment> moment, const std::map<QString, Proposal> &proposals);
