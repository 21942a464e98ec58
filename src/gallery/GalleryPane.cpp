/*
 * Stacks the gallery's rows above a stacked layout that holds the photo grid and the empty state,
 * and refills them all in follow(). The grid's refreshed signal runs follow() directly, and
 * changes of the replacement notice, the batch notice and the card widths ask for it through
 * m_update. A change of the marks reaches only the header. follow() reads the list the grid last
 * computed, while the callbacks given to the header, the filter row and the input watcher go
 * through galleryIDs(), which refreshes the grid first.
 */
#include "gallery/GalleryPane.h"

#include "gallery/BatchNotice.h"
#include "gallery/ComparisonSuggestions.h"
#include "gallery/EmptyState.h"
#include "gallery/GalleryFilterRow.h"
#include "gallery/GalleryGrid.h"
#include "gallery/GalleryHeader.h"
#include "gallery/GalleryKeys.h"
#include "gallery/ReplacementFeedback.h"
#include "gallery/SelectionBar.h"
#include "imaging/GalleryViewport.h"
#include "shell/GalleryFilterChips.h"
#include "shell/MainView.h"
#include "workspace/Desk.h"

#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// A row of the pane around one widget, inset 22 at the sides and `below` under it.
QWidget *insetRow(QWidget *content, int below)
{
    // The row starts without a parent; it gets one when the constructor adds it to the pane's
    // layout, and it owns `content` in turn.
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(22, 0, 22, below);
    layout->setSpacing(0);
    layout->addWidget(content);
    return row;
}

bool suggestsComparisons(GalleryStatus filter)
{
    return filter == GalleryStatus::keep || filter == GalleryStatus::burst
        || filter == GalleryStatus::similar;
}

} // namespace

// Members are initialised in the header's order, so m_feedback and m_suggestions must stay
// declared before the rows that wrap them.
GalleryPane::GalleryPane(MainView &view, RevealItem reveal, QWidget *parent)
    : QWidget(parent)
    , m_view(view)
    , m_bar(new SelectionBar(view))
    , m_grid(new GalleryGrid(view, std::move(reveal)))
    , m_empty(new EmptyState(view.desk()))
    , m_header(new GalleryHeader(view, [this] { return galleryIDs(); }))
    , m_batchNotice(new BatchNotice)
    , m_filterRow(new GalleryFilterRow(view, [this] { return galleryIDs(); }))
    , m_feedback(new ReplacementFeedback(QString(), [&desk = view.desk()] { desk.undoReviewEdit(); }))
    , m_feedbackRow(insetRow(m_feedback, 8))
    , m_suggestions(new ComparisonSuggestions(view))
    , m_suggestionsRow(insetRow(m_suggestions, 8))
    , m_stack(new QStackedLayout)
    , m_update(this, [this] { follow(); })
{
    setObjectName(QStringLiteral("gallery-pane"));
    // The cast holds because insetRow() builds a QHBoxLayout; the stretch takes the spare width,
    // so the suggestions stay at the left.
    static_cast<QHBoxLayout *>(m_suggestionsRow->layout())->addStretch(1);

    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (QWidget *row : { static_cast<QWidget *>(m_header), static_cast<QWidget *>(m_batchNotice),
             static_cast<QWidget *>(m_filterRow), static_cast<QWidget *>(m_bar), m_feedbackRow,
             m_suggestionsRow })
        rows->addWidget(row);
    // The stretch factor gives the stack the height the rows above leave over.
    rows->addLayout(m_stack, 1);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_grid);
    m_stack->addWidget(m_empty);

    connect(m_grid, &GalleryGrid::refreshed, this, &GalleryPane::follow);
    const auto later = [this] { m_update.request(); };
    Desk &desk = view.desk();
    connect(&desk, &Desk::replacementNoticeChanged, this, later);
    // One loop can connect all three because these signals share one member pointer type.
    for (auto changed : { &MainView::batchNoticeChanged, &MainView::thumbnailWidthChanged,
             &MainView::burstThumbnailWidthChanged })
        connect(&view, changed, this, later);
    connect(&view, &MainView::markedChanged, this, &GalleryPane::followMarks);
    watchGalleryInput(*this, view, *m_grid, [this] { return galleryIDs(); });
    // Fills the rows for the first time, without waiting for a signal.
    follow();
}

void GalleryPane::followMarks()
{
    // The header is told whether the list holds a photo, so follow() calls this too when the list
    // may have changed.
    m_header->showMarks(!m_grid->gallery().ids.isEmpty());
}

QList<QString> GalleryPane::galleryIDs()
{
    m_grid->refresh(); // a change of this turn is read now
    return m_grid->gallery().ids;
}

void GalleryPane::follow()
{
    // Uses gallery() rather than galleryIDs(), since this also runs from the grid's own refreshed
    // signal and has no need to refresh it again.
    Desk &desk = m_view.desk();
    const GallerySections &gallery = m_grid->gallery();
    m_header->refresh(gallery);
    m_batchNotice->setNotice(m_view.batchNotice());
    m_filterRow->refresh(gallery);
    followMarks();

    const std::optional<QString> &notice = desk.replacementNotice();
    m_feedback->setMessage(notice.value_or(QString()));
    m_feedbackRow->setVisible(notice.has_value());

    // Under the other filters the desk is not asked for groups, and the empty list hides the row
    // below.
    const QList<QList<QString>> groups = suggestsComparisons(desk.filter())
        ? desk.retainedComparisonGroups(gallery.ids)
        : QList<QList<QString>>();
    m_suggestions->setGroups(groups);
    m_suggestionsRow->setVisible(!groups.isEmpty());

    // With photos to show, the empty state keeps its old texts; they are written again before it
    // is next shown.
    if (!gallery.ids.isEmpty()) {
        m_stack->setCurrentWidget(m_grid);
        return;
    }
    QStringList chips;
    for (const GalleryFilterChip &chip : galleryFilterChips(desk))
        chips.append(chip.title);
    m_empty->setTexts(emptyStateTexts(desk.filter(), !desk.runByPhoto.isEmpty(), chips));
    m_stack->setCurrentWidget(m_empty);
}

QWidget *makeGalleryPane(MainView &view, RevealItem reveal)
{
    // The pane is made without a parent, so the caller has to place it in a widget or delete it.
    return new GalleryPane(view, std::move(reveal));
}
