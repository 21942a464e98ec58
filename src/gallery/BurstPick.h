#pragma once

#include "model/Photo.h"

#include <QList>
#include <QString>

class Desk;
class Menu;

// The keep-or-replace control of a photo in a burst or similar-frame group: what it offers for a
// candidate photo and the kept frames of its group it could replace. The first case that applies:
// - no kept frame: "保留此张", which keeps the candidate;
// - one kept frame the workspace holds: the replace label, which replaces that frame with the candidate;
// - otherwise a menu under the replace label with "替换 <name>" per kept frame the workspace still holds
//   (missing ones are skipped, even to an empty menu).
// The replace label is "替换已保留" when prominent (the zoom view), else "替换", after a two-way arrow.
//
// `BurstPickButton` shows it as a widget; burst footers paint it. Thread contract: main thread.
struct BurstPick {
    enum class Kind { keep, replace, menu };

    Kind kind = Kind::keep;
    QString text;
    QString symbol; // empty for "保留此张"
    QString toolTip;
    QString accessibleName;
    QString candidate; // photo id
    QList<QString> kept; // the frames it replaces: one for `replace`, those with a photo for `menu`
    QList<QString> itemTexts; // `menu` only: "替换 <name>" per kept frame

    bool operator==(const BurstPick &) const = default;
};

BurstPick burstPick(const Desk &desk, const Photo &candidate, const QList<QString> &keptIDs, bool prominent);

// What a click does: keeps the candidate or replaces the one kept frame; a menu does nothing here.
void actOn(Desk &desk, const BurstPick &pick);
// Fills a menu kind's menu: one item per kept frame, each replacing that frame with the candidate.
void fillBurstPickMenu(Menu &menu, Desk &desk, const BurstPick &pick);
