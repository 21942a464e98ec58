/*
 * Walks a QMenu for tests: one function flattens a single level into strings, without entering
 * submenus, and the other descends by title to an action.
 */
#include "MenuRows.h"

#include <QAction>
#include <QMenu>

QStringList menuRows(const QMenu &menu)
{
    QStringList rows;
    for (const QAction *action : menu.actions()) {
        QString row;
        if (action->isSeparator())
            row = action->text().isEmpty() ? QStringLiteral("—") : QStringLiteral("# ") + action->text();
        else if (action->menu())
            row = action->text() + QStringLiteral(" ▸");
        else
            row = action->text();
        if (!action->isEnabled())
            row += QStringLiteral(" (off)");
        rows.append(row);
    }
    return rows;
}

QAction *menuAction(const QMenu &menu, const QStringList &path)
{
    // Later duplicates win, and a disabled action is still found.
    const QMenu *level = &menu;
    for (int i = 0; i < path.size(); ++i) {
        QAction *found = nullptr;
        for (QAction *action : level->actions()) {
            if (!action->isSeparator() && action->text() == path[i])
                found = action;
        }
        if (!found)
            return nullptr;
        if (i == path.size() - 1)
            return found;
        // A title before the last must open a submenu, or the path ends in null; an empty path
        // reaches the final return.
        level = found->menu();
        if (!level)
            return nullptr;
    }
    return nullptr;
}
