#pragma once

#include "model/ExplicitSwap.h"
#include "model/FinderColor.h"
#include "model/InputPhoto.h"
#include "model/ManualChoice.h"
#include "model/MomentAnchor.h"
#include "model/PeopleGroup.h"
#include "model/Photo.h"
#include "model/PhotoGroup.h"
#include "model/PriorityFaceReference.h"
#include "model/Proposal.h"
#include "model/Rules.h"
#include "model/SelectionChange.h"
#include "model/ShootingType.h"
#include "model/Topic.h"
#include "model/TypeSuggestion.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <map>
#include <optional>
#include <set>

// The job document of one project: everything known and decided about one shoot. A plain value: the
// workspace holds the on-screen copy and every background task or save works on its own copy.
//
// Photo ids (the keys of the maps and the members of the sets below) are photo paths as in
// `Photo::path`; maps may hold ids of photos that no longer exist, and every reader skips those. Maps and
// sets carry no order. A new job has a fresh random id, default rules, no decisions, no cloud notes and
// every optional field absent; its creator supplies the root folder, the recursive flag and the inputs.
//
// Equality compares every field (an empty map differs from an absent one). Dates in the records are
// seconds since 2001-01-01 UTC.
//
// Thread contract: a plain value with no shared state; each thread reads and changes only its own copy.
struct WeddingJob {
    QUuid id = QUuid::createUuid();
    QUrl root; // the source folder, a file URL of a directory; a photo's original is root + its id
    bool recursive = false; // subfolders are listed too
    QList<InputPhoto> inputs; // the originals listed at import, the scan's work list
    QList<Photo> photos; // the scanned records, record i for input i
    QList<PhotoGroup> groups; // bursts and similar frames
    bool finished = false; // the scan has completed
    Rules rules; // as set, before the note is interpreted
    std::map<QString, ManualChoice> decisions;
    std::optional<std::map<QString, Proposal>> plan; // the engine's last proposal, one per photo
    std::optional<std::map<QString, QString>> manualReplacements; // replaced photo -> its replacement
    std::optional<QList<ExplicitSwap>> explicitSwaps;
    std::optional<QList<SelectionChange>> rescreenChanges; // the delivery changes of the last rescreen
    std::optional<QList<MomentAnchor>> momentAnchors;
    std::optional<std::set<QString>> deferredReviews;
    std::optional<std::map<QString, bool>> stillOverrides; // counts as a still-life photo or not
    std::map<QUuid, QString> cloudNotes; // a note per comparison group, keyed by the group's id
    std::optional<std::map<QString, QList<Topic>>> manualTopics; // replace the recognised topics
    std::optional<std::map<QString, QList<Topic>>> suggestedTopics;
    std::optional<QUrl> lastDelivery; // the folder of the last delivery
    std::optional<std::set<QString>> starredIDs; // the older one-star form of a rating
    std::optional<ShootingType> shootingType; // absent counts as a wedding
    std::optional<TypeSuggestion> typeSuggestion;
    std::optional<QString> queueFailure; // the message of the last failed scan
    std::optional<bool> folderImport;
    std::optional<std::map<QString, FinderColor>> finderColors;
    std::optional<std::map<QString, int>> ratings; // stored as read; queries clamp to 0 to 5
    std::optional<std::map<QString, QString>> renamedStems; // new file name stems, without extension
    std::optional<QString> projectTitle;
    std::optional<QList<QString>> lookFolders; // relative folder paths, one per look
    std::optional<QList<PeopleGroup>> peopleGroups;
    std::optional<std::map<QUuid, int>> groupPortraitOverrides; // group id -> group-portrait limit
    std::optional<bool> manualGroupEdits;
    std::optional<QList<PriorityFaceReference>> priorityFaceReferences;

    bool operator==(const WeddingJob &) const = default;
};

// The stored form: one JSON object keyed by the field names. Maps keyed by a photo id are objects; maps
// keyed by a UUID are flat arrays of alternating key and value; sets are arrays; `root` and
// `lastDelivery` are absolute URL strings. Optional fields are omitted when absent; required ones are
// always written, even when empty.
nlohmann::json toJson(const WeddingJob &job);
// Strict and all or nothing: a missing required key, a wrong JSON type, an unknown enumeration text, a
// malformed UUID or URL or an odd-length flat array fails the whole document with a JsonError naming the
// key path. Unknown keys are ignored (and not kept).
WeddingJob readWeddingJob(const JsonIn &in);

// The job as UTF-8 JSON data, and back; the library writes and reads the files. Writing fails as a whole
// (JsonError naming the key path) on a non-finite number anywhere in the job.
QByteArray writeJobDocument(const WeddingJob &job);
WeddingJob readJobDocument(const QByteArray &data);
