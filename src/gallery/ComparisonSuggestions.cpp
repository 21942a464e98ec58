/*
 * Lists suggested photo groups as menu rows and opens the comparison of the chosen one. setGroups
 * stores the groups and puts their number in the title; the callback given to setRows makes the
 * rows from the groups held when it runs.
 */
#include "gallery/ComparisonSuggestions.h"

#include "gallery/GalleryPaneTexts.h"
#include "shell/ActionStyle.h"
#include "shell/MainView.h"
#include "shell/Menu.h"
#include "workspace/Desk.h"

ComparisonSuggestions::ComparisonSuggestions(MainView &view, QWidget *parent)
    : MenuButton(GalleryPaneTexts::suggestionsTitle(0), ActionStyle::font(), Size::regular, parent)
    , m_view(view)
{
    setObjectName(QStringLiteral("comparison-suggestions"));
    setSymbol(QStringLiteral("rectangle.split.2x1"));
    setRows([this](Menu &menu) { fill(menu); });
}

void ComparisonSuggestions::setGroups(const QList<QList<QString>> &groups)
{
    m_groups = groups;
    setTitle(GalleryPaneTexts::suggestionsTitle(groups.size()));
}

void ComparisonSuggestions::fill(Menu &menu)
{
    const Desk &desk = m_view.desk();
    for (const QList<QString> &group : std::as_const(m_groups)) {
        // first() needs a filled list, so an empty group is treated like an unknown photo and gets
        // no row.
        const auto first = group.isEmpty() ? desk.photos().cend() : desk.photos().constFind(group.first());
        if (first == desk.photos().cend())
            continue;
        QAction *entry = menu.addAction(
            Menu::itemText(GalleryPaneTexts::suggestionEntry(desk.displayName(*first), group.size())));
        // The group is captured by value, so a later setGroups does not change what this row
        // opens.
        connect(entry, &QAction::triggered, this, [this, group] {
            PhotoComparison comparison(group.first());
            comparison.append(group.mid(1));
            m_view.setComparison(comparison);
        });
    }
}
