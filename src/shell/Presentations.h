#pragma once

#include "delivery/ExportScope.h"
#include "delivery/OriginalFormat.h"
#include "delivery/XMPLabelPreset.h"
#include "grouping/RetainedSimilarity.h"
#include "model/Topic.h"
#include "model/WeddingMoment.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>
#include <set>

// What the window's sheets and overlays are opened with: each presentation is open exactly while the
// window holds its value. Plain values; a new request has a new random id, which its presentation is
// known by.

// The page of the first-run guide.
enum class FirstGuidePage { home, project };

// Opens the delivery sheet on a scope, for the marked photos or (none) the whole open project.
struct DeliveryExportRequest {
    QUuid id = QUuid::createUuid();
    ExportScope scope;
    std::optional<QSet<QString>> selection;

    bool operator==(const DeliveryExportRequest &) const = default;
};

// What the photographer confirmed in the delivery sheet, in the order the sheet hands it over: the
// selection (none = the scope alone), which originals, copy existing XMP, write ratings, the label
// vocabulary, keep the default one star, verify with hashes.
struct DeliveryChoices {
    std::optional<QSet<QString>> specificIDs;
    OriginalFormat format;
    bool copyExistingXMP = false;
    bool writeRatings = true;
    XMPLabelPreset labelPreset {};
    bool keepDefaultRating = true;
    bool verifyHashes = false;

    bool operator==(const DeliveryChoices &) const = default;
};

// Opens the similar-frame check among the kept photos of a project.
struct RetainedCheckRequest {
    QUuid id = QUuid::createUuid();
    QUuid projectID;
    QList<RetainedSimilarity::Frame> frames;

    bool operator==(const RetainedCheckRequest &) const = default;
};

// Opens the topic editor on photos: the topics they have now and those offered.
struct TagSession {
    QUuid id = QUuid::createUuid();
    QSet<QString> ids;
    std::set<Topic> initial;
    QList<Topic> available;

    bool operator==(const TagSession &) const = default;
};

// Opens the sheet that fills a delivery shortfall of `count` photos, for one moment or (none) all.
struct FillRequest {
    QUuid id = QUuid::createUuid();
    std::optional<WeddingMoment> moment;
    int count = 0;

    bool operator==(const FillRequest &) const = default;
};

// A newer version found by the update check.
struct AppUpdateInfo {
    QString currentVersion;
    QString latestVersion;
    QString releaseNotes;
    QString downloadURL;

    bool operator==(const AppUpdateInfo &) const = default;
};
