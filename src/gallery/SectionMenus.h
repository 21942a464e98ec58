#pragma once

#include "gallery/MenuEntry.h"
#include "grouping/ReviewCluster.h"
#include "model/PhotoGroup.h"
#include "workspace/ReviewSections.h"

#include <QHash>
#include <QList>
#include <QUuid>

#include <optional>

class MainView;

// The menus of the grid's section headers, built when they open from the window's state at that moment.
// None of their commands changes the grid selection.
//
// Thread contract: main thread.
namespace SectionMenus {

// "整组决定": keep only the focus photo (the first marked one in group order, else the group's first) and
// exclude the rest; keep the whole group; exclude the whole group.
QList<MenuEntry> reviewGroup(MainView &view, const ReviewCluster &cluster);
// "场景操作": deliver the photos the section shows.
QList<MenuEntry> scene(MainView &view, const SceneSection &section);
// "本组操作": deliver the shown photos; the group-portrait limit of a stored group that holds a formal group
// portrait; merging with `following`, the next similar-frame group of the whole job.
QList<MenuEntry> similarGroup(
    MainView &view, const BurstSection &section, const std::optional<PhotoGroup> &following);

// The next group of each similar-frame group, by group id, over all of them in order (the last has none).
QHash<QUuid, PhotoGroup> nextGroups(const QList<PhotoGroup> &groups);

} // namespace SectionMenus
