/*
 * Carries selection changes between the window and the GridSelection value type. Each change
 * follows the same path: current() copies the three fields out of the view, a GridSelection method
 * computes the next value, and apply() writes it back.
 */
#include "gallery/GallerySelect.h"

#include "imaging/GalleryViewport.h"
#include "shell/MainView.h"
#include "workspace/Desk.h"

namespace GallerySelect {

GridSelection current(const MainView &view)
{
    return GridSelection { view.marked(), view.selectionAnchor(), view.selectionCursor() };
}

void apply(MainView &view, const GridSelection &selection)
{
    // Anchor and cursor go in before the marks, so whatever reacts to the marks changing finds the
    // other two already up to date.
    view.setSelectionAnchor(selection.anchor);
    view.setSelectionCursor(selection.cursor);
    view.setMarked(selection.marked);
}

void select(MainView &view, const QString &id, const QList<QString> &ids, Qt::KeyboardModifiers modifiers)
{
    view.setSearchFocused(false);
    apply(view, current(view).clicked(id, ids, modifiers, GridSelection::readableIn(view.desk().photos())));
}

void selectAll(MainView &view, const QList<QString> &ids)
{
    view.setSearchFocused(false);
    apply(view, GridSelection::all(ids, GridSelection::readableIn(view.desk().photos())));
}

void stepGridSelection(MainView &view, int delta, bool extend, const QList<QString> &ids)
{
    const auto step
        = current(view).stepped(delta, extend, ids, GridSelection::readableIn(view.desk().photos()));
    // Without a readable photo to step to, both the selection and the scroll target stay as they
    // were.
    if (!step)
        return;
    apply(view, step->selection);
    view.setGalleryScrollTarget(step->target);
}

void followList(MainView &view, const QList<QString> &ids)
{
    view.galleryViewport().clear();
    apply(view, current(view).following(ids));
}

} // namespace GallerySelect
