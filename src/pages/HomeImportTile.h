#pragma once

#include "pages/EntryTile.h"

class MainView;

// The start page's import tile: a click or Ctrl+N (its own shortcut, live only while the tile is shown
// and enabled) asks for folders to import, and folders or photos dragged from a file manager and dropped
// on it are imported at once. While the workspace is busy it is disabled and refuses drops. A drag of
// local files over it sets the window's `dropping`, which draws it as a drop target.
//
// Thread contract: main thread, as every widget.
class HomeImportTile : public EntryTile {
    Q_OBJECT

public:
    explicit HomeImportTile(MainView &view, QWidget *parent = nullptr);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void followBusy();

    MainView &m_view;
};
