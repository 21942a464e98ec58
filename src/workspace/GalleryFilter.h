#pragma once

#include "model/FinderColor.h"
#include "model/FrameDirection.h"
#include "model/FrameRatio.h"
#include "model/GalleryStatus.h"
#include "model/PhotoColor.h"
#include "model/ReviewTier.h"
#include "model/TechnicalIssue.h"
#include "model/Topic.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <map>
#include <optional>

// The value snapshot of the gallery's filters that one gallery query reads and the one-entry result cache
// is keyed by. Equal field by field (absent optionals are equal).
struct GalleryFilterKey {
    GalleryStatus status = GalleryStatus::keep;
    std::optional<ReviewTier> tier; // only while the status is review
    bool hideDeferred = false; // only while the status is review
    std::optional<Topic> topic;
    std::optional<QString> format; // an upper-case file name extension
    int stars = 0;
    std::optional<FinderColor> color;
    std::optional<FrameDirection> direction;
    std::optional<FrameRatio> ratio;
    std::optional<PhotoColor> imageColor;
    std::optional<TechnicalIssue> issue;
    std::optional<QString> look;
    std::optional<QUuid> person;
    bool unassigned = false;
    std::optional<QSet<QString>> coverage;
    QString query; // trimmed of white space and line breaks

    bool operator==(const GalleryFilterKey &) const = default;
};

// The eight facet filters of the sidebar, in this order; the person facet covers both the person and
// the photos of no person.
enum class Facet { topic, format, direction, ratio, imageColor, issue, look, person };

// The result of one gallery query: the matching photo ids and, next to every facet value, how many
// photos that value would leave. An empty result has no matches, empty maps and zero counts.
struct FacetCounts {
    QList<QString> matches; // in the order of the ids asked about
    int readableMatches = 0; // matches whose photo has no read error
    std::map<TechnicalIssue, int> issues;
    std::map<Topic, int> topics; // untagged photos count under "未分类"
    std::map<PhotoColor, int> colors;
    std::map<QString, int> formats; // keyed by upper-case extension
    std::map<FrameDirection, int> directions;
    std::map<FrameRatio, int> ratios;
    std::map<QString, int> looks; // keyed by look folder
    std::map<QUuid, int> people; // keyed by people group id
    int unassigned = 0; // counted photos in no people group
    int allTopics = 0; // photos counted in the topic facet
    int allFormats = 0; // readable photos counted in the format facet

    bool operator==(const FacetCounts &) const = default;
};
