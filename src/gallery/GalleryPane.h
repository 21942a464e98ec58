#pragma once

#include "shell/RevealItem.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class EmptyState;
class GalleryGrid;
class MainView;

// The titles of the active gallery filters other than the status, in their fixed order.
using FilterChipTitles = std::function<QStringList(MainView &view)>;

// The review page's gallery pane: the photo grid, or, while the gallery lists no photo, the empty state
// with the filters in force. It follows the grid, which reads the workspace once per turn.
//
// Thread contract: main thread.
class GalleryPane : public QWidget {
    Q_OBJECT

public:
    GalleryPane(MainView &view, RevealItem reveal, FilterChipTitles chips, QWidget *parent = nullptr);

    GalleryGrid *grid() const { return m_grid; }
    EmptyState *emptyState() const { return m_empty; }

private:
    void follow();

    MainView &m_view;
    RevealItem m_reveal;
    FilterChipTitles m_chips;
    GalleryGrid *m_grid;
    EmptyState *m_empty;
};

// The pane the review page shows.
QWidget *makeGalleryPane(MainView &view, RevealItem reveal);
