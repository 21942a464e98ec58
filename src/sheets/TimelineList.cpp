#include "sheets/TimelineList.h"

#include "sheets/TimelineRowDelegate.h"
#include "sheets/TimelineRows.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

TimelineList::TimelineList(QWidget *parent)
    : RowTable(parent)
    , m_rows(new TimelineRows(this))
{
    setModel(m_rows);
    setItemDelegate(new TimelineRowDelegate(this));
    setObjectName(QStringLiteral("timeline-list"));
    setAccessibleName(QStringLiteral("婚礼环节时间轴"));
    setFrameShape(QFrame::NoFrame);
    setWordWrap(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    horizontalHeader()->setSectionResizeMode(TimelineRows::content, QHeaderView::Stretch);
    horizontalHeader()->setSectionResizeMode(TimelineRows::action, QHeaderView::Fixed);
    horizontalHeader()->resizeSection(TimelineRows::action, TimelineRowDelegate::buttonColumnWidth());
    // Most rows are starts: the view places them without asking each row.
    verticalHeader()->setDefaultSectionSize(TimelineRowDelegate::rowHeight(TimelineRow::Kind::start));
    connect(m_rows, &QAbstractItemModel::modelReset, this, &TimelineList::fitRows);
    fitRows();
}

void TimelineList::fitRows()
{
    // The header keeps the sizes of the rows it had before a reset, by position: a row that was a section
    // may be a mark now.
    const int heights[] = { TimelineRowDelegate::rowHeight(TimelineRow::Kind::section),
        TimelineRowDelegate::rowHeight(TimelineRow::Kind::mark),
        TimelineRowDelegate::rowHeight(TimelineRow::Kind::start) };
    for (int row = 0; row < m_rows->rowCount(); ++row) {
        const int height = heights[int(m_rows->row(row).kind)];
        if (verticalHeader()->sectionSize(row) != height)
            verticalHeader()->resizeSection(row, height);
    }
}

QRectF TimelineList::buttonRect(int row) const
{
    if (row < 0 || row >= m_rows->rowCount())
        return {};
    return TimelineRowDelegate::geometry(m_rows->row(row).kind, QRectF(rowRect(row))).button;
}

void TimelineList::press(int row)
{
    if (row < 0 || row >= m_rows->rowCount())
        return;
    const TimelineRow &pressed = m_rows->row(row);
    if (pressed.kind == TimelineRow::Kind::mark)
        emit removeRequested(pressed.id);
    else if (pressed.kind == TimelineRow::Kind::start)
        emit markRequested(pressed.id, viewport()->mapToGlobal(buttonRect(row).bottomLeft().toPoint()));
}

void TimelineList::mouseReleaseEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    QTableView::mouseReleaseEvent(event);
    if (!index.isValid() || event->button() != Qt::LeftButton)
        return;
    // A click counts on the button's face only, not on the rest of its row.
    if (buttonRect(index.row()).contains(event->position()))
        press(index.row());
}

void TimelineList::keyPressEvent(QKeyEvent *event)
{
    const int row = currentIndex().isValid() ? currentIndex().row() : -1;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Without a row that acts under the cursor, Return is the sheet's.
        if (row < 0 || m_rows->row(row).kind == TimelineRow::Kind::section) {
            event->ignore();
            return;
        }
        [[fallthrough]];
    case Qt::Key_Space:
    case Qt::Key_Menu:
        press(row);
        return;
    case Qt::Key_Delete:
        if (row >= 0 && m_rows->row(row).kind == TimelineRow::Kind::mark)
            press(row);
        return;
    default:
        QTableView::keyPressEvent(event);
    }
}
