#pragma once

#include <QSize>

class QListView;

// Lists of equal cells laid out in rows (thumbnails of the scan progress, the comparison's photo picker):
// icon mode wrapping from left to right, cells that stay where they are laid, no selection or editing by
// the view itself, scrolling by pixels and only vertically, the ground showing through.
void makeIconGrid(QListView &view);

// The slot each cell takes in such a list, its gap after it on the right and below: as many columns as
// slots of `minimumCell` + `gap` fit into `width` (one at least), sharing the width out; `cellHeight` + `gap`
// high. Pure.
QSize iconGridSlot(int width, int minimumCell, int gap, int cellHeight);
