#pragma once

#include "grouping/CaptureScenes.h"
#include "model/Face.h"
#include "model/PathTopics.h"
#include "model/Photo.h"
#include "model/Proposal.h"
#include "model/Rules.h"
#include "model/ShootingType.h"
#include "model/TechnicalIssue.h"
#include "model/Topic.h"
#include "model/WeddingJob.h"
#include "model/WeddingMoment.h"
#include "selection/HighlightTreatment.h"
#include "selection/WeddingSequences.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <array>
#include <map>
#include <optional>
#include <set>

namespace Selection {

// One photo without a manual choice that competes for delivery.
struct QuotaCandidate {
    QString id;
    qsizetype group = 0; // index of the photo's burst group in the job's `groups`
    double priority = 0; // ranking value; larger is better
    bool wanted = false; // the ranking wants the photo delivered in its own right
    QString keepReason; // the reason the photo carries when it is delivered because it was wanted

    bool operator==(const QuotaCandidate &) const = default;
};

// The working state of one proposal run: made by the first phase from the caller's job, read and extended
// by every later phase in turn, and dropped when the run returns. Maps keyed by photo id; a missing entry
// reads as an empty list, no value or the ordinary highlight class.
//
// Thread contract: a plain value owned by the one call that runs the phases.
struct EngineState {
    // Fixed by the setup.
    WeddingJob workingJob; // the engine's own copy: eye settings applied, scenery bands removed, routed
                           // choices in its `decisions`
    Rules rules; // the effective rules
    ShootingType type = ShootingType::wedding; // a job without a type counts as a wedding
    std::set<Topic> priorities; // the type's main subject matter
    QHash<QString, Photo> photosByID; // the first record of each path
    // What each photo's path names, worked out once per run; every phase that needs a photo's tags or
    // its named moment reads them here (or from `tagsByID`) instead of searching the path again.
    QHash<QString, PathTopics> pathTopicsByID;
    QHash<QString, QList<Topic>> tagsByID;
    QHash<QString, QList<WeddingMoment>> momentsByID; // weddings only
    QHash<QString, HighlightTreatment::Kind> highlightByID;
    QHash<QString, QString> sharperNeighborByID; // the file name of a clearly sharper neighbour

    // Priority faces and candid eyes.
    QHash<QString, QList<Face>> priorityFacesByID;
    QHash<QString, qsizetype> priorityRefCount; // references in the photo's group
    QSet<QString> candidEyeIDs; // closed-looking eyes read as a candid expression

    // Technical-rule routing: these proposals win at the end.
    std::map<QString, Proposal> technicalRuleProposals;

    // Scoring and ranking onwards.
    std::optional<std::array<double, 3>> preferenceWeights; // learned from the photographer's swaps
    QHash<QString, double> sceneAdjustments; // evens out sharpness between capture scenes
    std::map<QString, Proposal> proposals; // the result being built
    QHash<QString, QList<TechnicalIssue>> issuesByID;
    QHash<QString, double> localScores;
    QSet<qsizetype> portraitGroups; // group indices ranked as people groups
    QList<QuotaCandidate> leadCandidates;
    QList<QuotaCandidate> companionCandidates;
    QList<QuotaCandidate> alternateCandidates;
    QList<QuotaCandidate> reviewCandidates;
    QHash<QString, QList<QString>> reviewReplacements; // review photo -> the replacements its triage found
    QList<QuotaCandidate> candidatePool; // the candidates competing for the budget, in pool order

    // Choice within the delivery budget. Set up after the ranking; afterwards it only grows: ids are added,
    // counts rise, photos are appended. The hashes are for look-ups: a pass that walks one sorts it first.
    QList<QuotaCandidate> wantedAlternates; // the alternates the ranking wants delivered, in their order
    QHash<QString, QuotaCandidate> candidateByID; // the pool by photo id
    qsizetype confirmedKeepCount = 0; // readable photos whose decision is keep
    qsizetype deliveryTarget = 0; // how many photos the fill aims at
    qsizetype deliveryLimit = 0; // how many photos may be delivered at most
    QSet<QString> chosenIDs;
    QList<qsizetype> groupCounts; // kept photos per group index: manual keeps, then chosen ones
    QList<Photo> deliveredPhotos; // weddings: readable manual keeps, then chosen photos, in that order
    std::map<WeddingMoment, int> momentCounts; // weddings: delivered photos per moment
    QHash<QString, int> angleExcluded; // photo set aside by the same-angle pass -> the limit that did so
    QHash<QString, QString> sameFrameOf; // photo -> the preferred or delivered photo whose frame it repeats
    bool checkSameFrame = false; // whether a wedding choice compares with the frames already delivered

    // Moment minimums (weddings): each moment's pool candidates, best first for that moment; read again by
    // the section minimums. A moment without candidates has no entry.
    std::map<WeddingMoment, QList<QuotaCandidate>> candidatesByMoment;

    QHash<QString, WeddingMoment> momentPicks; // photos chosen to fill a moment minimum
    QHash<QString, QString> protectionReasons; // reason of a photo chosen to fill a quota
    QSet<QString> keptIDs;

    // Wedding coverage: the shooting sequences and group line-ups it protected, in capture order, which
    // the priority review reads again; both empty when the coverage did not run.
    QList<WeddingSequenceCoverage> weddingSequences;
    QList<QList<QString>> lineUps;

    // What the phases after the scoring derive from the photos and their tags alone, derived ahead once
    // for a scored state that serves several runs; a phase derives what is absent itself.
    struct Ahead {
        std::optional<QList<QList<QString>>> angleGroups; // the same-angle groups
        std::optional<QList<WeddingSequenceCoverage>> weddingSequences;
        std::optional<QList<QList<QString>>> lineUps;
        std::optional<QList<CaptureScene>> scenes;
        std::optional<QList<QList<QString>>> ceremonyCompositions;
    } ahead;
};

} // namespace Selection
