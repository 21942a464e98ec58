/*
 * Joins the marks and the proposed starts into one flat table with a title row above each group.
 * The setters store their own list and rebuild m_rows, which all reading methods use, so a change
 * to one group keeps the other. timelineButtonTitle() decides by kind whether a row has a button,
 * and the delegate measures buttons with the same titles.
 */
#include "sheets/TimelineRows.h"

QString timelineButtonTitle(TimelineRow::Kind kind)
{
    switch (kind) {
    case TimelineRow::Kind::mark:
        return TimelineRows::removeTitle;
    case TimelineRow::Kind::start:
        return TimelineRows::markTitle;
    case TimelineRow::Kind::section:
        break;
    }
    // An empty title means that the row has no button; data() relies on this.
    return {};
}

TimelineRows::TimelineRows(QObject *parent)
    : QAbstractTableModel(parent)
{
    // Puts both section titles in place before any marks or starts are set.
    rebuild();
}

// The rows are taken as given: it is their kind, not the list they come in, that picks their
// button, so callers must pass rows of kind mark.
void TimelineRows::setMarks(const QList<TimelineRow> &marks)
{
    m_marks = marks;
    rebuild();
}

void TimelineRows::setStarts(const QList<TimelineRow> &starts)
{
    m_starts = starts;
    rebuild();
}

void TimelineRows::rebuild()
{
    // Row numbers shift when a group grows, so views are told to drop their indexes. With 2 marks
    // and 3 starts the titles are rows 0 and 3, and the table has 7 rows.
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(m_marks.size() + m_starts.size() + 2);
    m_rows.append({ TimelineRow::Kind::section, marksTitle, {} });
    m_rows.append(m_marks);
    m_rows.append({ TimelineRow::Kind::section, startsTitle, {} });
    m_rows.append(m_starts);
    endResetModel();
}

QList<TimelineRow> TimelineRows::rows(TimelineRow::Kind kind) const
{
    QList<TimelineRow> found;
    for (const TimelineRow &row : m_rows) {
        if (row.kind == kind)
            found.append(row);
    }
    return found;
}

int TimelineRows::rowCount(const QModelIndex &parent) const
{
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TimelineRows::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columnCount_;
}

QVariant TimelineRows::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const TimelineRow &row = m_rows[index.row()];
    if (index.column() == content) {
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return row.text;
        return {};
    }
    const QString button = timelineButtonTitle(row.kind);
    if (button.isEmpty()) // a section's: read as its title, for no cell goes unnamed
        return role == Qt::AccessibleTextRole ? QVariant(row.text) : QVariant();
    if (role == Qt::DisplayRole)
        return button;
    // The row's text follows the button's title so that equal buttons can be told apart when read
    // aloud.
    if (role == Qt::AccessibleTextRole)
        return button + QLatin1Char(' ') + row.text;
    return {};
}

Qt::ItemFlags TimelineRows::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // A section's title is read, never acted on; its empty button cell is not there at all.
    if (m_rows[index.row()].kind == TimelineRow::Kind::section)
        return index.column() == content ? Qt::ItemIsEnabled : Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
