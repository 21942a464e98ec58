#pragma once

#include "model/GalleryStatus.h"

#include <QList>
#include <QWidget>

class ActionButton;
class FacetNavigation;
class MainView;
class QVBoxLayout;
class StatusButton;

// The column at the left of the review page, 201 wide on the panel colour: the title "筛选结果", one
// status button per gallery status, a divider, a scrolling column with the facet lists and, while the
// gallery shows bursts or similar frames, the button that compares the selected photos ("锁定对比",
// disabled while nothing is selected).
//
// Thread contract: main thread. It shows what the workspace and the view hold when told (`refresh`).
class ReviewSidebar : public QWidget {
    Q_OBJECT

public:
    static constexpr int fixedWidth = 201;

    explicit ReviewSidebar(MainView &view, QWidget *parent = nullptr);

    // The scrolling column the facet lists (`facetNavigation`) stand in, at its top.
    QVBoxLayout *facetColumn() const { return m_facets; }
    const QList<StatusButton *> &statusButtons() const { return m_statusButtons; }
    FacetNavigation *facetNavigation() const { return m_facetNavigation; }

    void refresh();

private:
    MainView &m_view;
    QList<StatusButton *> m_statusButtons;
    QVBoxLayout *m_facets;
    FacetNavigation *m_facetNavigation;
    QWidget *m_comparison; // divider and button
    ActionButton *m_compare;
};
