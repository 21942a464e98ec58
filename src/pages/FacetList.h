#pragma once

#include "pages/FacetRow.h"

#include <QHash>
#include <QList>
#include <QWidget>

#include <functional>

class QVBoxLayout;

// A column of facet rows, 3 apart, one per entry in the order given. A row lives as long as its value is
// listed: a new list reuses the row of each value it still holds and makes rows for new values only. A
// click hands the row's value to `click`.
//
// Thread contract: main thread, as every widget.
class FacetList : public QWidget {
    Q_OBJECT

public:
    FacetList(
        FacetRow::Look look, std::function<void(const QString &value)> click, QWidget *parent = nullptr);

    void setEntries(const QList<FacetEntry> &entries);
    const QList<FacetRow *> &rows() const { return m_rows; }

private:
    FacetRow::Look m_look;
    std::function<void(const QString &value)> m_click;
    QVBoxLayout *m_column;
    QList<FacetEntry> m_entries;
    QList<FacetRow *> m_rows;
};
