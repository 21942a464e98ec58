#pragma once

#include "model/WeddingMoment.h"

#include <QList>
#include <QString>

#include <functional>

class Desk;

// One entry of a "mark where this moment starts" menu: the moment's text, whether every target already
// starts that moment (an anchor of that moment at the photo), and the edit choosing it makes.
struct MomentItem {
    WeddingMoment moment;
    QString title;
    bool checked = false;
    std::function<void()> choose; // `Desk::setAnchor` with each target photo the workspace holds
};

// The thirteen wedding moments in case order, as the items of a menu that marks `targetIDs` as where a
// moment starts for their camera; shared by the photo cards' menus and the moment timeline. Ids the
// workspace does not hold are skipped when an item is chosen.
//
// Thread contract: main thread; the items refer to `desk`, which must outlive them.
QList<MomentItem> momentItems(Desk &desk, const QList<QString> &targetIDs);
