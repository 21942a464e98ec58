/*
 * Cuts the project list into the pieces the start page shows, relying on the caller's order, with
 * the project to continue first.
 */
#include "pages/HomeLists.h"

#include "model/EnumText.h"
#include "shell/Colors.h"

#include <array>

QList<ProjectSummary> HomeLists::recent(const QList<ProjectSummary> &projects)
{
    if (projects.size() < 2)
        return {};
    // Nine projects give min(8, 4) = 4, positions 1 to 4; three give positions 1 and 2.
    return projects.mid(1, std::min<qsizetype>(projects.size() - 1, recentCount));
}

QList<HomeLists::Category> HomeLists::categories(const QList<ProjectSummary> &projects)
{
    // Counts are indexed by the enum's numeric value, so the values must run from 0 and stay below
    // the table's size. Two weddings and one animal project give two entries, with counts 2 and 1.
    std::array<int, std::size(EnumTable<ShootingType>::entries)> counts {};
    for (const ProjectSummary &project : projects)
        ++counts[std::size_t(project.type)];
    QList<Category> present;
    for (ShootingType type : allCases<ShootingType>()) {
        if (const int count = counts[std::size_t(type)]; count > 0)
            present.append({ type, count });
    }
    return present;
}

HomeLists::ProgressChip HomeLists::progressChip(const ProjectSummary &project)
{
    if (project.finished)
        return { QStringLiteral("已筛选 · %1 张").arg(project.scannedCount), Colors::mint() };
    return { QStringLiteral("进行中 · %1/%2").arg(project.scannedCount).arg(project.inputCount),
        Colors::gold() };
}
