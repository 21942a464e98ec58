/*
 * Matches new entries to existing rows by value, so a surviving row keeps its widget and
 * connection. Rows are taken out of a hash as they are matched; what remains there is no longer
 * listed and is deleted.
 */
#include "pages/FacetList.h"

#include <QVBoxLayout>

FacetList::FacetList(FacetRow::Look look, std::function<void(const QString &value)> click, QWidget *parent)
    : QWidget(parent)
    , m_look(look)
    , m_click(std::move(click))
    , m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(3);
}

void FacetList::setEntries(const QList<FacetEntry> &entries)
{
    if (entries == m_entries && m_rows.size() == entries.size())
        return;
    QHash<QString, FacetRow *> byValue;
    for (FacetRow *row : std::as_const(m_rows))
        byValue.insert(row->entry().value, row);

    QList<FacetRow *> rows;
    rows.reserve(entries.size());
    for (const FacetEntry &entry : entries) {
        // `take` yields null for a value without a row.
        FacetRow *row = byValue.take(entry.value);
        if (!row) {
            row = new FacetRow(m_look);
            // The value is read from the row at click time, not captured here.
            connect(row, &QAbstractButton::clicked, this, [this, row] { m_click(row->entry().value); });
        }
        row->setEntry(entry);
        rows.append(row);
    }
    qDeleteAll(byValue);

    // Changed membership or order puts the rows in again; removing a row that isn't in the layout
    // yet does nothing.
    if (rows != m_rows) {
        for (FacetRow *row : std::as_const(rows))
            m_column->removeWidget(row);
        for (FacetRow *row : std::as_const(rows))
            m_column->addWidget(row);
    }
    m_rows = rows;
    m_entries = entries;
}
