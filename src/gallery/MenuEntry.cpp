/*
 * Builds a menu's actions from plain entries in list order, calling itself for nested lists; a
 * separator is handled first, so its submenu and action are ignored.
 */
#include "gallery/MenuEntry.h"

#include "shell/Menu.h"

#include <QAction>

void fillMenu(QMenu &menu, const QList<MenuEntry> &entries)
{
    for (const MenuEntry &entry : entries) {
        if (entry.separator) {
            if (entry.title.isEmpty())
                menu.addSeparator();
            else
                menu.addSection(Menu::itemText(entry.title));
            continue;
        }
        if (!entry.submenu.isEmpty()) {
            auto *sub = new Menu(Menu::itemText(entry.title), &menu);
            fillMenu(*sub, entry.submenu);
            menu.addMenu(sub)->setEnabled(entry.enabled);
            continue;
        }
        QAction *action = menu.addAction(Menu::itemText(entry.title));
        action->setEnabled(entry.enabled);
        // The menu is the connection's context, so the connection ends with it. An entry without
        // `run` still appears.
        if (entry.run)
            QObject::connect(action, &QAction::triggered, &menu, entry.run);
    }
}
