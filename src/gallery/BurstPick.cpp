/*
 * Turns the kept frames of a group into a description of one control, then carries that
 * description out. burstPick only reads the desk and fills a plain value; actOn and
 * fillBurstPickMenu later apply that value to the desk. The photo ids are copied into it, so a
 * click acts on the frames that were described.
 */
#include "gallery/BurstPick.h"

#include "shell/Menu.h"
#include "workspace/Desk.h"

BurstPick burstPick(const Desk &desk, const Photo &candidate, const QList<QString> &keptIDs, bool prominent)
{
    BurstPick pick;
    pick.candidate = candidate.path;
    const QString name = desk.displayName(candidate);
    if (keptIDs.isEmpty()) {
        pick.kind = BurstPick::Kind::keep;
        pick.text = QStringLiteral("保留此张");
        pick.accessibleName = QStringLiteral("保留 ") + name;
        return pick;
    }
    pick.text = prominent ? QStringLiteral("替换已保留") : QStringLiteral("替换");
    pick.symbol = QStringLiteral("arrow.left.arrow.right");
    const auto &photos = desk.photos();
    // A single kept id without a photo in the workspace falls through to the menu case, where it
    // is skipped and the menu stays empty.
    if (keptIDs.size() == 1 && photos.contains(keptIDs.first())) {
        const QString keptName = desk.displayName(photos.value(keptIDs.first()));
        pick.kind = BurstPick::Kind::replace;
        pick.toolTip = QStringLiteral("用这张替换 ") + keptName;
        pick.accessibleName = QStringLiteral("用 ") + name + QStringLiteral(" 替换 ") + keptName;
        pick.kept = { keptIDs.first() };
        return pick;
    }
    pick.kind = BurstPick::Kind::menu;
    pick.toolTip = QStringLiteral("选择要换下的照片");
    pick.accessibleName = QStringLiteral("用 ") + name + QStringLiteral(" 替换已保留");
    for (const QString &id : keptIDs) {
        const auto photo = photos.constFind(id);
        if (photo == photos.cend())
            continue;
        // kept and itemTexts grow together, because fillBurstPickMenu pairs them by index.
        pick.kept.append(id);
        pick.itemTexts.append(QStringLiteral("替换 ") + desk.displayName(*photo));
    }
    return pick;
}

void actOn(Desk &desk, const BurstPick &pick)
{
    switch (pick.kind) {
    case BurstPick::Kind::keep:
        desk.choices({ pick.candidate }, ManualChoice::keep);
        break;
    case BurstPick::Kind::replace:
        // A replace pick holds exactly one kept id, so first() has an element.
        desk.replace(pick.kept.first(), pick.candidate);
        break;
    case BurstPick::Kind::menu:
        break;
    }
}

void fillBurstPickMenu(Menu &menu, Desk &desk, const BurstPick &pick)
{
    for (qsizetype i = 0; i < pick.kept.size(); ++i) {
        QAction *item = menu.addAction(Menu::itemText(pick.itemTexts[i]));
        // The ids are captured by value because the item may be triggered after the pick has been
        // rebuilt.
        QObject::connect(item, &QAction::triggered, &desk,
            [&desk, kept = pick.kept[i], candidate = pick.candidate] { desk.replace(kept, candidate); });
    }
}
