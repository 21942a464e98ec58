#pragma once

#include "gallery/GridSelection.h"

#include <QList>
#include <QString>
#include <Qt>

class MainView;

// The grid selection's changes applied to the window: they read `marked`, `selectionAnchor` and
// `selectionCursor` of the view as a `GridSelection`, and write the result back, with the window state
// each change also touches. `ids` is the gallery's list in display order.
//
// Thread contract: main thread.
namespace GallerySelect {

GridSelection current(const MainView &view);
void apply(MainView &view, const GridSelection &selection);

// A click on a photo with the modifiers held at its press; the search field loses the keyboard.
void select(MainView &view, const QString &id, const QList<QString> &ids, Qt::KeyboardModifiers modifiers);
// Every readable photo of the list; the search field loses the keyboard.
void selectAll(MainView &view, const QList<QString> &ids);
// An arrow step; the photo stepped to becomes the cursor and the grid's scroll target. Nothing happens
// when the list holds no readable photo.
void stepGridSelection(MainView &view, int delta, bool extend, const QList<QString> &ids);
// The gallery's list changed to `ids`: the rubber band ends, the selection follows the list.
void followList(MainView &view, const QList<QString> &ids);

} // namespace GallerySelect
