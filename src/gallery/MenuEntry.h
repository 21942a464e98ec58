#pragma once

#include <QList>
#include <QString>

#include <functional>

class QMenu;

// One item of a menu the gallery builds when it opens: a plain value with its action, so that what a menu
// offers is decided (and tested) apart from the menu widget.
struct MenuEntry {
    QString title; // shown as it is: no mnemonic
    bool enabled = true;
    bool separator = false; // a divider; with a title, a header line that can't be chosen
    QList<MenuEntry> submenu; // a submenu titled `title` when not empty
    std::function<void()> run;

    static MenuEntry divider() { return MenuEntry { .separator = true }; }
    static MenuEntry header(const QString &title) { return MenuEntry { .title = title, .separator = true }; }
};

// Adds the entries to `menu`, submenus as its own menus.
void fillMenu(QMenu &menu, const QList<MenuEntry> &entries);
