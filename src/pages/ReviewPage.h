#pragma once

#include "shell/RevealItem.h"
#include "shell/TurnUpdate.h"

#include <QWidget>

#include <functional>

class CoverageBar;
class MainView;
class ReviewHeader;
class ReviewSidebar;

// Makes the gallery pane of the review page: the grid of the open project's photos with its toolbar,
// which reads the workspace and the view itself; `reveal` is what its "show in the file manager" controls
// call.
using GalleryPaneFactory = std::function<QWidget *(MainView &view, RevealItem reveal)>;

// The page of an open project whose scan has finished: top to bottom the header (while a job is open), the
// place of the wedding moment coverage bar, a divider, then the sidebar and a divider (while the view
// shows the sidebar) beside the gallery pane, which takes the rest.
//
// It keeps no state of its own: it follows the workspace and the view, brought up to date once on the
// next turn of the event loop after any burst of their changes.
//
// Thread contract: main thread.
class ReviewPage : public QWidget {
    Q_OBJECT

public:
    // `reveal` shows the last delivery's folder (and, in the gallery, an original) in the file manager.
    ReviewPage(
        MainView &view, RevealItem reveal, const GalleryPaneFactory &gallery, QWidget *parent = nullptr);

    ReviewHeader *header() const { return m_header; }
    ReviewSidebar *sidebar() const { return m_sidebar; }
    // Where the wedding moment coverage bar stands, between the header and the divider; hidden while the
    // bar is not shown.
    QWidget *momentBarPlace() const { return m_momentBar; }
    CoverageBar *coverageBar() const { return m_coverageBar; }
    QWidget *galleryPane() const { return m_gallery; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The parts read the workspace and the view again when either changed since, then the page shows or
    // hides its rows and orders Tab.
    void follow();
    void place();

    MainView &m_view;
    ReviewHeader *m_header;
    QWidget *m_momentBar;
    CoverageBar *m_coverageBar;
    ReviewSidebar *m_sidebar;
    QWidget *m_sidebarDivider;
    QWidget *m_gallery;
    TurnUpdate m_update;
    bool m_changed = false;
};
