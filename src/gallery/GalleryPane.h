#pragma once

#include "shell/RevealItem.h"

#include <QWidget>

class EmptyState;
class GalleryGrid;
class MainView;
class QStackedLayout;
class SelectionBar;

// The review page's gallery pane: the selection bar while photos are marked, over the photo grid, or, while
// the gallery lists no photo, the empty state with the filters in force (their chips' titles). It follows the
// grid, which reads the workspace once per turn.
//
// Thread contract: main thread.
class GalleryPane : public QWidget {
    Q_OBJECT

public:
    GalleryPane(MainView &view, RevealItem reveal, QWidget *parent = nullptr);

    GalleryGrid *grid() const { return m_grid; }
    EmptyState *emptyState() const { return m_empty; }
    SelectionBar *selectionBar() const { return m_bar; }

private:
    void follow();

    MainView &m_view;
    SelectionBar *m_bar;
    GalleryGrid *m_grid;
    EmptyState *m_empty;
    QStackedLayout *m_stack;
};

// The pane the review page shows.
QWidget *makeGalleryPane(MainView &view, RevealItem reveal);
