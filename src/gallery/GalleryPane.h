#pragma once

#include "shell/RevealItem.h"
#include "shell/TurnUpdate.h"

#include <QWidget>

class BatchNotice;
class ComparisonSuggestions;
class EmptyState;
class GalleryFilterRow;
class GalleryGrid;
class GalleryHeader;
class MainView;
class QStackedLayout;
class ReplacementFeedback;
class SelectionBar;

// The review page's gallery pane, top to bottom: the header row (title, status line, search, colour and
// star filters, select-all), the notice of the last batch edit while there is one, the filter row (chips,
// the status's own actions, card size), the selection bar while photos are marked, the notice of the last
// replacement with its undo while the workspace holds one, the suggested comparisons among kept photos
// under the keep, burst and similar filters, and then the photo grid, or, while the gallery lists no
// photo, the empty state with the filters in force.
//
// The rows follow the grid, which reads the workspace once per turn, and the window's marks, notice and
// card widths. Behind the whole pane the grid's keys and the clicks' modifiers are watched.
//
// Thread contract: main thread.
class GalleryPane : public QWidget {
    Q_OBJECT

public:
    GalleryPane(MainView &view, RevealItem reveal, QWidget *parent = nullptr);

    GalleryGrid *grid() const { return m_grid; }
    EmptyState *emptyState() const { return m_empty; }
    GalleryHeader *header() const { return m_header; }
    BatchNotice *batchNotice() const { return m_batchNotice; }
    GalleryFilterRow *filterRow() const { return m_filterRow; }
    SelectionBar *selectionBar() const { return m_bar; }
    ReplacementFeedback *replacementFeedback() const { return m_feedback; }
    ComparisonSuggestions *comparisonSuggestions() const { return m_suggestions; }

private:
    void follow();
    // What the marks alone change: the select-all button.
    void followMarks();
    // The gallery list as it stands now, after any change of this turn.
    QList<QString> galleryIDs();

    MainView &m_view;
    SelectionBar *m_bar;
    GalleryGrid *m_grid;
    EmptyState *m_empty;
    GalleryHeader *m_header;
    BatchNotice *m_batchNotice;
    GalleryFilterRow *m_filterRow;
    ReplacementFeedback *m_feedback;
    QWidget *m_feedbackRow;
    ComparisonSuggestions *m_suggestions;
    QWidget *m_suggestionsRow;
    QStackedLayout *m_stack;
    TurnUpdate m_update;
};

// The pane the review page shows.
QWidget *makeGalleryPane(MainView &view, RevealItem reveal);
