#pragma once

#include "model/WeddingJob.h"
#include "workspace/GalleryFilter.h"

#include <QList>
#include <QString>

#include <optional>

// One row of a facet list in the review sidebar: the value it filters by, as text (an issue's stored
// value, a format key, a direction's, ratio's, colour's or topic's text, a look folder's path, a people
// group's id), its title, how many photos of the current scope carry the value, whether the value is the
// filter in force, and the row's object name ("issue-eyes", "format-CR3"; empty for rows without one).
struct FacetEntry {
    QString value;
    QString title;
    int count = 0;
    bool active = false;
    QString name;

    bool operator==(const FacetEntry &) const = default;
};

// The people of a portrait job: its groups, then "人物待确认" (the photos of no person yet).
struct PeopleFacets {
    QList<FacetEntry> groups;
    FacetEntry unassigned;

    bool operator==(const PeopleFacets &) const = default;
};

// Every list of the review sidebar's facet column as it stands for one state of the gallery. A list
// holds a value whose count is 1 or more, and the value of the filter in force even at 0, so that it can
// be switched off.
struct SidebarFacets {
    QList<FacetEntry> issues; // empty: the issue list is not shown at all
    FacetEntry allFormats; // "全部格式"
    QList<FacetEntry> formats; // in plain text order of the keys; "RAW · CR3" for a RAW extension
    QList<FacetEntry> directions;
    QList<FacetEntry> ratios;
    QList<FacetEntry> colors;
    std::optional<QList<FacetEntry>> looks; // none: the job has no look folders
    std::optional<PeopleFacets> people; // none: not a portrait job
    QString topicScope; // "内容主题 · 当前范围 N 张"
    bool wholeProjectTopics = false; // "查看全项目主题" is offered: the status is not all
    FacetEntry allTopics; // "全部主题"
    QList<FacetEntry> topics; // the shooting type's themes, then "未分类"

    bool operator==(const SidebarFacets &) const = default;
};

// The sidebar's lists from one facet count of the gallery (`Desk::facets`), the filters in force
// (`Desk::galleryKey`), the open job and its shooting type's themes (`Desk::themes`). Counts in the
// scope line use the user's locale.
//
// Each look folder and each people group is listed once, the first of the same path or id.
//
// Thread contract: pure; main thread for the locale.
SidebarFacets sidebarFacets(const FacetCounts &counts, const GalleryFilterKey &filters,
    const std::optional<WeddingJob> &job, const QList<Topic> &themes);

// A facet row's click: no filter when `value` is the one in force, else `value`.
template <class T> std::optional<T> toggled(const std::optional<T> &current, const T &value)
{
    if (current == value)
        return std::nullopt;
    return value;
}
