#pragma once

#include <QRect>
#include <QRectF>
#include <QTableView>

class QPainter;

// A list whose rows are drawn as one across their cells, each cell a part of the row that acts (its
// content, its buttons) with its own accessible name: no headers, no grid, no selection, no editing, Tab
// leaves the list and the ground shows through. Its delegate draws each row across its cells
// (`rowRect`) and may ring the current row of a focused list: the whole row is redrawn when the current
// cell or the focus changes.
//
// Thread contract: main thread, as every widget.
class RowTable : public QTableView {
    Q_OBJECT

public:
    explicit RowTable(QWidget *parent = nullptr);

    // The row's rectangle in the viewport: its cells together.
    QRect rowRect(int row) const;
    // The same for the row of a cell of the list's model, from the view a delegate paints on.
    static QRect rowRect(const QAbstractItemView *view, const QModelIndex &index);
    // For a delegate: outlines `body` (the row's rectangle, or the part of it that is the row) in
    // `focusRing`, 2 pixels inside, when the cell's row is the current row of a focused view.
    static void paintFocusRing(
        QPainter &painter, const QAbstractItemView *view, const QModelIndex &index, const QRectF &body);

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void updateRow(int row);
};
