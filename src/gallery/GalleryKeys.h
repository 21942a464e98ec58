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

// PageDown, PageUp, Home and End without modifiers scroll the grid by a page or to an end, as a scroll
// area does with the keyboard, whether or not it has the focus; left alone while a sheet covers the grid
// (as for `galleryKey`) or the grid is not shown.
bool gridScrollKey(MainView &view, GalleryGrid &grid, const QKeyEvent &event);

// Behind the gallery pane: its keys go to `galleryKey` with the list `ids` gives at that moment, then to
// `gridScrollKey`, and each left press in it records its modifiers and click count (2 for the second press
// of a double click) for the grid's clicks. The wheel is left to the grid.
//
// The second press of a double click acts only on what its first press hit: the same card picture or
// control of the grid (`GalleryGrid::pressTargetAt`), or the same widget elsewhere in the pane. A second
// press on the picture the first one hit opens the large preview also where a row that came between the
// presses covers that picture (the selection bar over the first row's top): the row never sees the press.
// Anywhere else, such as on a row or a card that moved under a pointer that stood still, the press and its
// release do nothing.
void watchGalleryInput(QWidget &pane, MainView &view, GalleryGrid &grid, std::function<QList<QString>()> ids);
