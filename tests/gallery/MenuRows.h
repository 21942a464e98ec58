#pragma once

#include <QStringList>

class QAction;
class QMenu;

// A menu as the photographer reads it: one text per row, "—" for a divider, "# " and the text for a header
// line, the title and " ▸" for a submenu; disabled rows end in " (off)".
QStringList menuRows(const QMenu &menu);

// The action reached through the titles of `path` (submenus first, the item last); null when absent.
QAction *menuAction(const QMenu &menu, const QStringList &path);
