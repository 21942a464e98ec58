/*
 * Pure functions turn the route, job and counts they are given into what the row shows; they keep
 * no state, so equal inputs give equal results.
 */
#include "shell/MastheadState.h"

#include "model/ShootingType.h"
#include "workspace/ProjectFolderName.h"

namespace MastheadState {

Items items(const Input &input)
{
    const bool project = input.route.isProject();
    Items items;
    items.backEnabled = !input.busy && input.canGoBack;
    items.forwardEnabled = !input.busy && input.canGoForward;
    items.homeEnabled = input.route.kind != DeskRoute::Kind::home;
    items.projectsShown = project;
    items.importShown = input.route.kind != DeskRoute::Kind::home;
    items.importEnabled = !input.busy;
    items.projectActionsShown = project && input.scanFinished && !input.busy;
    // Busy is not considered here: the export is hidden then by the value above.
    items.exportEnabled = input.readableMatches > 0;
    return items;
}

Title title(const DeskRoute &route, const std::optional<WeddingJob> &job)
{
    switch (route.kind) {
    case DeskRoute::Kind::home:
        return { QStringLiteral("Sorvani"), std::nullopt };
    case DeskRoute::Kind::library:
        return { QStringLiteral("项目"), std::nullopt };
    case DeskRoute::Kind::project:
        break;
    }
    // Only a project route gets here; the other kinds have returned from the switch.
    if (!job)
        return { QStringLiteral("Sorvani"), std::nullopt };
    return { job->projectTitle.value_or(projectFolderName(job->root)),
        displayName(job->shootingType.value_or(ShootingType::wedding)) };
}

// With room 100, title width 182 and savings 50, 40 and 30, the room grows to 150 and then 190, so
// the count is 2. With enough room at the start it is 0.
int symbolOnlyCount(int room, int titleWidth, const QList<int> &savings)
{
    int count = 0;
    for (const int saving : savings) {
        if (room >= titleWidth)
            break;
        room += saving;
        ++count;
    }
    return count;
}

} // namespace MastheadState
