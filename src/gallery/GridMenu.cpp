/*
 * Builds the grid's context menu, whose entries act on the view when they are run.
 */
#include "gallery/GridMenu.h"

#include "gallery/GallerySelect.h"
#include "shell/MainView.h"

QList<MenuEntry> gridMenu(MainView &view, const QList<QString> &ids)
{
    const bool marked = !view.marked().isEmpty();
    // Each entry holds the view by reference, so the view must outlive the menu; `ids` is copied,
    // so select-all takes the list as it stood when the menu was built.
    return {
        MenuEntry { .title = QStringLiteral("全选当前结果（Ctrl+A）"),
            .run = [&view, ids] { GallerySelect::selectAll(view, ids); } },
        MenuEntry { .title = QStringLiteral("对比所选（Y）"),
            .enabled = marked,
            .run = [&view] { view.openComparison(); } },
        MenuEntry { .title = QStringLiteral("取消选择"),
            .enabled = marked,
            .run = [&view] { view.clearSelection(); } },
    };
}
