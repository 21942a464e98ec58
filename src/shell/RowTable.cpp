/*
 * Sets up a bare table and treats the cells of a row as one painted unit. `rowRect` joins the
 * cells' rectangles, and repaint requests cover that area. A change of the current cell or of
 * focus runs the base class first, then passes the affected rows to `updateRow`, so that the next
 * paint can draw or omit the ring.
 */
#include "shell/RowTable.h"

#include "shell/Colors.h"
#include "shell/Scrolling.h"

#include <QHeaderView>
#include <QPainter>

RowTable::RowTable(QWidget *parent)
    : QTableView(parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setShowGrid(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without a zero minimum the header would hold sections at the style's smallest size.
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(0);
    showGroundThrough(*this);
}

QRect RowTable::rowRect(const QAbstractItemView *view, const QModelIndex &index)
{
    const QAbstractItemModel *model = index.model();
    if (!view || !model)
        return {};
    // The union also spans the cells between: in a row of three columns, cells 0 and 2 enclose
    // cell 1.
    return view->visualRect(index.siblingAtColumn(0))
        .united(view->visualRect(index.siblingAtColumn(model->columnCount(index.parent()) - 1)));
}

void RowTable::paintFocusRing(
    QPainter &painter, const QAbstractItemView *view, const QModelIndex &index, const QRectF &body)
{
    if (!view || !view->hasFocus() || view->currentIndex().row() != index.row())
        return;
    constexpr double width = 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Colors::focusRing(), width));
    painter.setBrush(Qt::NoBrush);
    // The pen straddles its path, so half its width keeps the stroke inside: a body from 0 to 100
    // gets a path from 1 to 99.
    const double inset = width / 2;
    painter.drawRoundedRect(body.adjusted(inset, inset, -inset, -inset), 4, 4);
    painter.restore();
}

QRect RowTable::rowRect(int row) const
{
    return model() ? rowRect(this, model()->index(row, 0)) : QRect();
}

void RowTable::updateRow(int row)
{
    // An invalid index has row -1, as when no cell was current before.
    if (row >= 0)
        viewport()->update(rowRect(row));
}

void RowTable::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    // The row left loses its ring and the row entered gains one, so both need repainting.
    updateRow(previous.row());
    updateRow(current.row());
}

void RowTable::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    updateRow(currentIndex().row());
}

void RowTable::focusOutEvent(QFocusEvent *event)
{
    QTableView::focusOutEvent(event);
    updateRow(currentIndex().row());
}
