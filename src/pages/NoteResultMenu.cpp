/*
 * Fills a menu button's menu with the outcome of the open job's note. The constructor hands over a
 * callback, which gets the texts from noteResultRows and adds each as a disabled action.
 */
#include "pages/NoteResultMenu.h"

#include "pages/NoteResultRows.h"
#include "shell/ActionText.h"
#include "shell/MainView.h"
#include "shell/Menu.h"
#include "shell/TextStyle.h"
#include "workspace/Desk.h"

NoteResultMenu::NoteResultMenu(MainView &view, QWidget *parent)
    : MenuButton(QStringLiteral("本单补充要求"), textFont(TextStyle::callout), Size::regular, parent)
    , m_view(view)
{
    setObjectName(QStringLiteral("note-result-menu"));
    setRows([this](Menu &menu) { rows(menu); });
}

void NoteResultMenu::rows(Menu &menu)
{
    const Desk &desk = m_view.desk();
    // Without an open job the menu gets no rows.
    if (!desk.job())
        return;
    const NoteResultRows rows = noteResultRows(*desk.job(), desk.tagsByID, desk.statusByID);
    const auto tell
        = [&menu](const QString &text) { menu.addAction(literalActionText(text))->setEnabled(false); };
    for (const QString &text : rows.actions + rows.topics)
        tell(text);
    // The separator is added only when note lines follow it.
    if (!rows.notes.isEmpty()) {
        menu.addSeparator();
        for (const QString &text : rows.notes)
            tell(text);
    }
}
