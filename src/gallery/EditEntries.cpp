/*
 * Builds menu entries whose run functions hand a colour or a star count to the caller's callback.
 * Each entry holds its own copy of the callback, so the list can outlive the call that made it.
 */
#include "gallery/EditEntries.h"

#include "gallery/RatingStars.h"
#include "model/EnumText.h"

QList<MenuEntry> colorEntries(
    const std::function<void(std::optional<FinderColor>)> &apply, const QString &clearTitle)
{
    QList<MenuEntry> entries;
    for (const FinderColor color : allCases<FinderColor>())
        entries.append({ .title = rawValue(color), .run = [apply, color] { apply(color); } });
    entries.append({ .title = clearTitle, .run = [apply] { apply(std::nullopt); } });
    return entries;
}

QList<MenuEntry> ratingEntries(
    const std::function<void(int)> &apply, const QString &clearTitle, ClearPlace place)
{
    QList<MenuEntry> entries;
    for (int stars = 1; stars <= 5; ++stars)
        entries.append({ .title = RatingStars::starName(stars), .run = [apply, stars] { apply(stars); } });
    const MenuEntry clear { .title = clearTitle, .run = [apply] { apply(0); } };
    // With first the entries pass 0, 1, 2, 3, 4, 5 to the callback; with last, 1 to 5 and then 0.
    if (place == ClearPlace::first)
        entries.prepend(clear);
    else
        entries.append(clear);
    return entries;
}
