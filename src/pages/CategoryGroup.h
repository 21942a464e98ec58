#pragma once

#include "pages/HomeLists.h"

#include <QList>
#include <QWidget>

class CollapsibleSection;
class Desk;
class QAbstractButton;
class QGridLayout;
class QToolButton;

// How many columns of at least `minimum` wide, `spacing` apart, fit in `width`; never fewer than one.
int adaptiveColumns(int width, int minimum, int spacing);

// The start page's projects by shooting type: a collapsible section, collapsed when it is made, whose
// grid holds one card per type present (its name and "N 个项目"); a card opens the library filtered to
// its type, busy or not. The grid has as many columns of at least 155 wide as its width allows.
//
// Thread contract: main thread, as every widget.
class CategoryGroup : public QWidget {
    Q_OBJECT

public:
    static constexpr int minimumColumnWidth = 155;
    static constexpr int columnSpacing = 8;
    static constexpr int rowSpacing = 11;

    explicit CategoryGroup(Desk &desk, QWidget *parent = nullptr);

    // Shows these categories, reusing the cards it has; the section stays open or closed.
    void setCategories(const QList<HomeLists::Category> &categories);

    bool expanded() const;
    void setExpanded(bool expanded);
    QToolButton *disclosure() const;
    QList<QAbstractButton *> cards() const { return m_cards; }
    int columns() const { return m_columns; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void arrange(int columns);

    Desk &m_desk;
    CollapsibleSection *m_section;
    QGridLayout *m_grid;
    QList<QAbstractButton *> m_cards;
    QList<HomeLists::Category> m_categories;
    int m_columns = 0;
};
