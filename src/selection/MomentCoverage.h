#pragma once

#include "model/Proposal.h"
#include "model/WeddingMoment.h"

#include <QList>
#include <QSet>
#include <QString>

#include <map>

struct WeddingJob;

// How one wedding moment of a job is covered: the photos whose tags confirm the moment, how many of them
// the gallery currently keeps and how many the rules ask for. Computed per job for the review page's
// moment bar and the delivery summary, never stored. A plain value, identified by its moment.
struct MomentCoverage {
    WeddingMoment moment = WeddingMoment::preparation;
    QList<QString> photos; // photo ids in the job's stored order; a photo of several moments is in each
    int requested = 1; // the effective rules' minimum for the moment
    int kept = 0; // how many of `photos` have the gallery status keep

    WeddingMoment id() const { return moment; }

    // How many of `photos` are in `ids` (the delivery sheet's chosen or copied photos).
    qsizetype count(const QSet<QString> &ids) const;

    bool operator==(const MomentCoverage &) const = default;
};

// Queries over a wedding job and a map of proposals (photo id -> proposal; statuses are the gallery's
// under these proposals). A job of any other shooting type gets no coverage and no shortfalls; a job
// without a type is a wedding. Pure and total; any thread may call them on its own copies. Both compute
// the tags of every photo once per call, so callers keep the results rather than asking per redraw.

// One entry per moment in moment order: every moment that some photo's tags confirm (photos that are
// backstage confirm none), readable or not, and every moment without photos that the effective rules'
// per-moment minimums ask 1 or more for.
QList<MomentCoverage> momentCoverage(const WeddingJob &job, const std::map<QString, Proposal> &proposals);

// One text per section of the day, in section order, whose minimum of kept photos is not met: the
// section's name, a space, the number missing and " 张" ("婚礼仪式 2 张"). A photo confirmed for two
// moments of one section counts once there. None when the effective rules set no section minimums.
QList<QString> sectionShortfalls(const WeddingJob &job, const std::map<QString, Proposal> &proposals);
