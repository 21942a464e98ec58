#pragma once

#include "gallery/CardBody.h"
#include "model/FinderColor.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

class MainView;
class Menu;

// What a click on a card's painted control does: one workspace edit, one shared review action or one
// presentation field of the window. Controls that open a menu (the colour label, the "more" menu, a
// replace menu) fill it here; the grid opens it.
//
// Thread contract: main thread.
namespace CardActions {

// Runs a control that acts at once; false for one that opens a menu.
bool run(MainView &view, const Photo &photo, const QList<QString> &galleryIDs, const CardBodyLook &look,
    const CardHit &hit);
// Fills the menu of a control that opens one (colour, more, a replace menu); false for the others.
bool fillMenu(Menu &menu, MainView &view, const Photo &photo, const CardBodyLook &look, const CardHit &hit);

// Sets the colour label of the targets; from two targets on, the batch notice says how many.
void setColor(MainView &view, std::optional<FinderColor> color, const QSet<QString> &targets);
// The card's "more" menu: the inspector, renaming, review (unless under review), comparison, and
// restoring the automatic result of a decided photo.
void fillMoreMenu(Menu &menu, MainView &view, const Photo &photo, const CardBodyLook &look);

} // namespace CardActions
