#pragma once

#include "library/ProjectSummary.h"
#include "model/ShootingType.h"

#include <QColor>
#include <QList>
#include <QString>

// What the start page derives from the project list, each in one pass over it: the project to continue,
// the few recent ones after it, and how many projects each shooting type has.
//
// Thread contract: pure functions of values.
namespace HomeLists {

// The recent list holds at most this many projects, those after the first.
constexpr int recentCount = 4;

// The projects at positions 1 up to min(count, 5), in list order; empty below two projects.
QList<ProjectSummary> recent(const QList<ProjectSummary> &projects);

struct Category {
    ShootingType type = ShootingType::general;
    int count = 0;

    bool operator==(const Category &) const = default;
};

// The shooting types that at least one project has, in the order of the types, with their counts.
QList<Category> categories(const QList<ProjectSummary> &projects);

// The state of the project to continue: "已筛选 · N 张" in mint once its scan has finished, otherwise
// "进行中 · S/I" in gold; nothing but `finished` decides between them.
struct ProgressChip {
    QString text;
    QColor color;

    bool operator==(const ProgressChip &) const = default;
};
ProgressChip progressChip(const ProjectSummary &project);

} // namespace HomeLists
