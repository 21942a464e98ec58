#pragma once

#include <QList>
#include <QString>

#include <functional>

class GalleryGrid;
class MainView;
class QKeyEvent;
class QWidget;

// The grid's keys: one key press decided against the gallery's list in display order, and carried out.
// True when the grid took the key; false lets it go on through the window (menus, shortcuts, focused
// controls).
//
// Every key is left alone while the zoom view, the comparison, the rename or the delivery sheet, the
// first-run guide or the rescreen sheet is open. Otherwise the first row that matches the key and the exact
// modifiers held (Ctrl stands for the command key, Alt for option, Meta for the control key) acts:
// Shift+arrows extend the selection and arrows step it; Ctrl+A selects all, Ctrl+D clears, Ctrl+F gives the
// search field the keyboard, Ctrl+Z undoes, Ctrl+/ lists the shortcuts, Ctrl+1 … Ctrl+6 clear the filters
// and show kept, excluded, review, all, burst and similar photos; Ctrl+Shift+E exports the marked photos the
// list shows (an empty selection when none of them is listed), Ctrl+Shift+R renames the one marked photo;
// Alt+0 … Alt+7 set the colour label of the marked photos; "f" toggles the window's full screen; with
// photos marked, 0 … 5 rate them, "p", "x" and "u" keep, exclude or send them to review, "y" compares them
// (not on a repeat), space or Return opens the large preview (a repeated space does not), Esc clears.
//
// Thread contract: main thread.
bool galleryKey(MainView &view, const QList<QString> &ids, const QKeyEvent &event);

// Behind the gallery pane: its keys go to `galleryKey` with the list `ids` gives at that moment, and each
// left press in it records its modifiers and click count (2 for the second press of a double click) for
// the grid's clicks. The wheel is left to the grid.
void watchGalleryInput(QWidget &pane, MainView &view, std::function<QList<QString>()> ids);
