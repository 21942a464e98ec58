#pragma once

#include "gallery/MenuEntry.h"

#include <QList>
#include <QString>

class MainView;

// The grid's own menu, for a secondary click where no card answers: select every photo of the list
// `ids`, compare the marked photos, clear the selection (the last two only while something is marked).
//
// Thread contract: main thread.
QList<MenuEntry> gridMenu(MainView &view, const QList<QString> &ids);
