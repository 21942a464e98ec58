/*
 * Shows the model's sources as table rows and turns mouse and keyboard input into picking or
 * removing a source. Input goes to the model only; the rows change when its signals lead to
 * `showSources` or `showActive`. Mouse and keys share `pick` and `remove`, which check the row's
 * range.
 */
#include "publish/ui/PublishSourceList.h"

#include "publish/PublishStudioModel.h"
#include "publish/ui/PublishSourceDelegate.h"
#include "publish/ui/PublishSourceRows.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

PublishSourceList::PublishSourceList(PublishStudioModel &model, QWidget *parent)
    : RowTable(parent)
    , m_model(model)
    , m_rows(new PublishSourceRows(this))
{
    // The model must be set before the header is configured, since the header has no sections
    // until there are columns.
    setModel(m_rows);
    setItemDelegate(new PublishSourceDelegate(this));
    setObjectName(QStringLiteral("publish-source-list"));
    setAccessibleName(QStringLiteral("素材"));
    setWordWrap(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);

    horizontalHeader()->setSectionResizeMode(PublishSourceRows::content, QHeaderView::Stretch);
    horizontalHeader()->setSectionResizeMode(PublishSourceRows::remove, QHeaderView::Fixed);
    // The width comes from the delegate so that the cell begins where the cross's face does.
    horizontalHeader()->resizeSection(PublishSourceRows::remove, PublishSourceDelegate::removeColumnWidth());
    // Every row is as tall: the view places them without asking each one.
    verticalHeader()->setDefaultSectionSize(PublishSourceDelegate::rowHeight());

    connect(&m_model, &PublishStudioModel::sourcesChanged, this, &PublishSourceList::showSources);
    connect(&m_model, &PublishStudioModel::selectedSourceIDChanged, this, &PublishSourceList::showActive);
    showSources();
}

void PublishSourceList::showSources()
{
    // A new list keeps the scrolled place as far as it still reaches.
    const int scrolled = verticalScrollBar()->value();
    m_rows->setSources(m_model.sources());
    verticalScrollBar()->setValue(scrolled);
    // Comes after `setSources`, so the mark is set on the new rows.
    showActive();
}

// Marks the source that the preview uses, which is asked of the model instead of being taken from
// the selected ID. With no active source the mark is cleared.
void PublishSourceList::showActive()
{
    const std::optional<PublishSource> active = m_model.activePreviewSource();
    m_rows->setActive(active ? std::optional(active->path) : std::nullopt);
}

// A source's path serves as its ID. Row -1, which stands for no current row, is ignored here and
// in `remove`.
void PublishSourceList::pick(int row)
{
    if (row >= 0 && row < m_rows->rowCount())
        m_model.setSelectedSourceID(m_rows->source(row).path);
}

void PublishSourceList::remove(int row)
{
    if (row >= 0 && row < m_rows->rowCount())
        m_model.remove(m_rows->source(row));
}

void PublishSourceList::mouseReleaseEvent(QMouseEvent *event)
{
    // Found before the base class handles the event; the row under the pointer at release is the
    // one that counts. With the face at 275 to 295, a release at x = 280 removes the source and
    // one at 297 picks it.
    const QModelIndex index = indexAt(event->position().toPoint());
    QTableView::mouseReleaseEvent(event);
    if (!index.isValid() || event->button() != Qt::LeftButton)
        return;
    // The cross counts on its face only; anywhere else on the row picks it.
    if (PublishSourceDelegate::geometry(QRectF(rowRect(index.row()))).remove.contains(event->position()))
        remove(index.row());
    else
        pick(index.row());
}

void PublishSourceList::keyPressEvent(QKeyEvent *event)
{
    const int row = currentIndex().isValid() ? currentIndex().row() : -1;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        pick(row);
        // Returning here keeps the key from the table's own handling, which would otherwise act on
        // it too.
        return;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        remove(row);
        return;
    default:
        QTableView::keyPressEvent(event);
    }
}
