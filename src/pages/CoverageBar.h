#pragma once

#include "pages/CoverageBarItems.h"

#include <QWidget>

class LinesLabel;
class MainView;
class Menu;
class MenuButton;
class QLabel;
class QToolButton;

// The line under the review page's header that tells how the moments of a wedding day are covered, in
// small text (`CoverageBarItems`): the moment check menu, the multi-person frames of which nothing is
// kept, the moment timeline, the fill menu of short moments, what is still missing (gold, one line,
// elided, whole in its tooltip), the photos awaiting review, and at the trailing edge the way back from a
// moment filter or a hint where the unconfirmed moments are. Rows that show photos narrow the gallery to
// exactly them, whatever their status.
//
// Shown only for a wedding job (or one without a type); `shown` tells the page whether to give it room.
//
// Thread contract: main thread. Its titles follow the workspace when told (`refresh`); its menus read the
// workspace again each time they open.
class CoverageBar : public QWidget {
    Q_OBJECT

public:
    explicit CoverageBar(MainView &view, QWidget *parent = nullptr);

    bool shown() const { return m_shown; }
    // The items the titles show now; the default value while the bar is not shown.
    const CoverageBarItems &items() const { return m_items; }
    MenuButton *checkMenu() const { return m_check; }
    MenuButton *groupsMenu() const { return m_groups; }
    MenuButton *fillMenu() const { return m_fill; }

    void refresh();

private:
    CoverageFacts facts() const;
    void showPhotos(const QList<QString> &ids);
    void checkRows(Menu &menu);
    void groupRows(Menu &menu);
    void fillRows(Menu &menu);

    MainView &m_view;
    bool m_shown = false;
    CoverageBarItems m_items;
    MenuButton *m_check;
    MenuButton *m_groups;
    QToolButton *m_timeline;
    MenuButton *m_fill;
    LinesLabel *m_missing;
    QToolButton *m_review;
    QToolButton *m_clear;
    QLabel *m_hint;
};
