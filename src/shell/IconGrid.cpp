/*
 * Configures list views as wrapping grids and computes the size of their slots.
 */
#include "shell/IconGrid.h"

#include "shell/Scrolling.h"

#include <QListView>

#include <algorithm>

void makeIconGrid(QListView &view)
{
    view.setViewMode(QListView::IconMode);
    view.setFlow(QListView::LeftToRight);
    view.setWrapping(true);
    view.setResizeMode(QListView::Adjust);
    view.setMovement(QListView::Static);
    view.setUniformItemSizes(true);
    view.setSelectionMode(QAbstractItemView::NoSelection);
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    showGroundThrough(view);
}

QSize iconGridSlot(int width, int minimumCell, int gap, int cellHeight)
{
    // Integer division rounds down, so a row never exceeds the available width. With width 500,
    // cell 120 and gap 10, 500 / 130 gives 3 columns of 166. A width of 50 is raised to 130 and
    // gives one column.
    const int available = std::max(width, minimumCell + gap);
    const int columns = std::max(1, available / (minimumCell + gap));
    return { available / columns, cellHeight + gap };
}
