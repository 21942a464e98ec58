#pragma once

#include "model/GalleryStatus.h"
#include "model/PhotoGroup.h"
#include "model/WeddingMoment.h"
#include "selection/MomentCoverage.h"
#include "selection/WeddingSequences.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// What the wedding moment coverage bar is made from: the open job's coverage as the workspace serves it.
struct CoverageFacts {
    QList<MomentCoverage> moments; // in moment order
    QList<QString> sectionShortfalls; // "婚礼仪式 2 张"
    QList<WeddingSequenceCoverage> sequences;
    QList<PhotoGroup> unkeptGroups; // multi-person frames of which nothing is kept
    QHash<QString, GalleryStatus> statusByID;
    int review = 0; // photos awaiting review
    // The name shown for a photo id; none for an id the job holds no photo of.
    std::function<std::optional<QString>(const QString &id)> displayName;
};

// What the bar shows, item by item, and the rows of its menus. Counts are plain decimal digits; an item
// that does not show is absent or empty.
struct CoverageBarItems {
    // A row that shows photos: disabled when there are none.
    struct PhotoRow {
        QString title;
        QList<QString> photos;
        bool enabled = true;

        bool operator==(const PhotoRow &) const = default;
    };
    // A row of the fill menu: asks the fill sheet for `count` photos of `moment`.
    struct FillRow {
        QString title;
        WeddingMoment moment = WeddingMoment::preparation;
        int count = 0;

        bool operator==(const FillRow &) const = default;
    };
    // A row that offers the photos of the sequences recognised as a moment no tag confirms.
    struct CandidateRow {
        QString title; // "核对可能的" + the moment
        WeddingMoment moment = WeddingMoment::preparation;

        bool operator==(const CandidateRow &) const = default;
    };

    // Menu 1: "环节检查 · 已识别 S 项", S the moments that have photos.
    QString checkTitle;
    QList<PhotoRow> momentRows; // one per coverage entry, in moment order
    QList<CandidateRow> candidateRows; // moments only sequences name, in moment order
    std::optional<QString> unplaced; // "未确认 · " + the moments nothing names, after a divider
    // Menu 2, while groups exist: "多人同框未留 · G 组".
    std::optional<QString> groupsTitle;
    QList<PhotoRow> groupRows; // groups without photos, or with an unknown first photo, have none
    // Menu 4 "补足环节", while a moment is short.
    QList<FillRow> fillRows;
    // The missing texts ("敬茶 1 张"), each once, in plain text order, and the line that joins them.
    QList<QString> missing;
    std::optional<QString> missingText; // "待补 " + the texts joined by "、"
    std::optional<QString> reviewTitle; // "查看待复核 · V 张" while photos await review

    bool operator==(const CoverageBarItems &) const = default;
};

// The bar's items from the coverage. Pure.
CoverageBarItems coverageBarItems(const CoverageFacts &facts);
