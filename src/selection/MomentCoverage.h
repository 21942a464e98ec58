#pragma once

#include "model/MomentAnchor.h"
#include "model/Photo.h"
#include "model/Proposal.h"
#include "model/ShootingType.h"
#include "model/Topic.h"
#include "model/WeddingMoment.h"

#include <QList>
#include <QSet>
#include <QString>

#include <array>
#include <functional>
#include <iterator>
#include <map>
#include <optional>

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

// Which photos each wedding moment's tags confirm, by place in the job's photo list (in that order; a
// photo confirmed for several moments is under each): the part of the coverage that the photos' tags
// decide. Empty for a job of another shooting type.
struct MomentMembers {
    std::array<QList<qsizetype>, std::size(EnumTable<WeddingMoment>::entries)> photos;

    bool operator==(const MomentMembers &) const = default;
};

// The tags of the job's photo at a place in its photo list.
using TagsAt = std::function<QList<Topic>(qsizetype)>;

// Works out the members from the tags of every photo of the job.
MomentMembers momentMembers(const WeddingJob &job);
// The same from tags the caller works out (or has already): `tagsAt` must give `tags` of the job's photo
// at each place. Not called for a job of another shooting type.
MomentMembers momentMembers(const WeddingJob &job, const TagsAt &tagsAt);

// `momentMembers` of the last job asked about, worked out again only when something its tags are read
// from differs: the photos, the shooting type, the manual topics, the moment anchors or the still-life
// overrides. Decisions, ratings and plans leave it as it is, so a review edit finds it current.
//
// Thread contract: one owner; not shared between threads.
class MomentMembersMemo {
public:
    const MomentMembers &of(const WeddingJob &job);
    // The same, reading the tags through `tagsAt` (as `momentMembers` does) when they must be worked out.
    const MomentMembers &of(const WeddingJob &job, const TagsAt &tagsAt);

private:
    struct Inputs {
        QList<Photo> photos;
        ShootingType type = ShootingType::wedding;
        std::optional<std::map<QString, QList<Topic>>> manualTopics;
        std::optional<QList<MomentAnchor>> momentAnchors;
        std::optional<std::map<QString, bool>> stillOverrides;

        bool operator==(const Inputs &) const = default;
    };
    static Inputs inputsOf(const WeddingJob &job);

    std::optional<Inputs> m_inputs;
    MomentMembers m_members;
};

// Queries over a wedding job and a map of proposals (photo id -> proposal; statuses are the gallery's
// under these proposals). A job of any other shooting type gets no coverage and no shortfalls; a job
// without a type is a wedding. Pure and total; any thread may call them on its own copies. Without the
// members, both compute the tags of every photo once per call, so callers keep the results (or the
// members) rather than asking per redraw.

// One entry per moment in moment order: every moment that some photo's tags confirm (photos that are
// backstage confirm none), readable or not, and every moment without photos that the effective rules'
// per-moment minimums ask 1 or more for.
QList<MomentCoverage> momentCoverage(const WeddingJob &job, const std::map<QString, Proposal> &proposals);
// The same from the job's `momentMembers`, worked out before.
QList<MomentCoverage> momentCoverage(
    const WeddingJob &job, const std::map<QString, Proposal> &proposals, const MomentMembers &members);

// One text per section of the day, in section order, whose minimum of kept photos is not met: the
// section's name, a space, the number missing and " 张" ("婚礼仪式 2 张"). A photo confirmed for two
// moments of one section counts once there. None when the effective rules set no section minimums.
QList<QString> sectionShortfalls(const WeddingJob &job, const std::map<QString, Proposal> &proposals);
// The same from the job's `momentCoverage` under these proposals, worked out before.
QList<QString> sectionShortfalls(const WeddingJob &job, const std::map<QString, Proposal> &proposals,
    const QList<MomentCoverage> &coverage);
