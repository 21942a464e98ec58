#pragma once

#include "gallery/MenuEntry.h"
#include "model/FinderColor.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The menu items that set a Finder colour or a star rating, shared by the cards' menus and the selection
// bar; each menu places its clearing item and names it in its own way.

// The seven colours in case order, titled by their names, then `clearTitle` (no colour).
QList<MenuEntry> colorEntries(
    const std::function<void(std::optional<FinderColor>)> &apply, const QString &clearTitle);

// "1 星" to "5 星" and `clearTitle` (rating 0), the clearing item first or last.
enum class ClearPlace { first, last };
QList<MenuEntry> ratingEntries(
    const std::function<void(int)> &apply, const QString &clearTitle, ClearPlace place);
