/*
 * Shows photos as painted cards and keeps the ticks in the model as a set of ids apart from the
 * cells, so new cells leave the ticks standing. A click, Space or an accessibility press ends in
 * `PickerCellModel::toggle`, whose `tickedChanged` makes the grid rebuild its selection from the
 * ticks and repaint. The delegate draws straight from the model and notes, in a set it shares with
 * the grid, which thumbnails it asked for; the grid reads that set after a full paint to drop the
 * others. The model is held by reference and has to outlive the grid.
 */
#include "sheets/PickerGrid.h"

#include "gallery/ScanThumbnails.h"
#include "shell/Colors.h"
#include "shell/IconGrid.h"
#include "shell/PaintedAccessibility.h"
#include "shell/RoundedCard.h"
#include "shell/Symbols.h"
#include "shell/TextStyle.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

constexpr int thumbnailHeight = 100;
constexpr int nameSpacing = 3;

// Both `cellHeight` and the delegate measure this font, so the line reserved for the name is as
// high as the line drawn.
QFont nameFont()
{
    QFont font = textFont(TextStyle::caption);
    font.setFamily(monospacedFamily);
    return font;
}

// The parent has to be the list view, as `sizeHint` casts it without a check.
class PickerCellDelegate : public QStyledItemDelegate {
public:
    PickerCellDelegate(
        PickerCellModel &model, ScanThumbnails &thumbnails, QSet<PreviewSource> &painted, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_model(model)
        , m_thumbnails(thumbnails)
        , m_painted(painted)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        const QSize grid = static_cast<const QListView *>(parent())->gridSize();
        // The card is narrower than its slot by the column gap: a slot 115 wide gives a card of
        // 108.
        return { grid.width() - PickerGrid::columnGap, PickerGrid::cellHeight() };
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The row is not checked here, so the index has to come from the model's present cells.
        const PickerCell &cell = m_model.cell(index.row());
        const bool ticked = m_model.ticked().contains(cell.id);
        const QRect inner = option.rect.adjusted(PickerGrid::cellPadding, PickerGrid::cellPadding,
            -PickerGrid::cellPadding, -PickerGrid::cellPadding);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        int top = inner.top();
        if (cell.thumbnail) {
            // Noted whatever `picture` returns, so the grid also keeps a thumbnail that has
            // nothing to show yet.
            m_painted.insert(*cell.thumbnail);
            const QRect picture(inner.left(), top, inner.width(), thumbnailHeight);
            paintScanThumbnail(*painter, picture, m_thumbnails.picture(*cell.thumbnail));
            if (ticked) {
                // `QRect::right()` is the last pixel inside, hence the + 1. With a picture from 2
                // and 104 wide, right() is 105 and the mark starts at 105 + 1 - 4 - 18 = 84,
                // ending at 102, 4 short of the edge at 106.
                const QRectF check(picture.right() + 1 - PickerGrid::checkInset - PickerGrid::checkSide,
                    picture.top() + PickerGrid::checkInset, PickerGrid::checkSide, PickerGrid::checkSide);
                // The mark is cut out of the gold disc: black behind it shows it black.
                painter->setPen(Qt::NoPen);
                painter->setBrush(Colors::photoMat());
                painter->drawEllipse(check.adjusted(2, 2, -2, -2));
                Symbols::paint(*painter, QStringLiteral("checkmark.circle.fill"), check, Colors::gold());
            }
            // `bottom()` is the last row inside as well: a picture from 2, 100 high, ends at 101,
            // so the name starts at 105. Without a thumbnail the name stays at the top of the
            // card.
            top = picture.bottom() + 1 + nameSpacing;
        }
        const QFont font = nameFont();
        const QRect name(inner.left() + PickerGrid::nameInset, top, inner.width() - 2 * PickerGrid::nameInset,
            QFontMetrics(font).height());
        painter->setFont(font);
        painter->setPen(Colors::ink());
        painter->drawText(name, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            QFontMetrics(font).elidedText(cell.name, Qt::ElideMiddle, name.width()));
        // The tint comes after the picture and name to lie over both, and the border after the
        // tint so that nothing covers it.
        if (option.state & QStyle::State_HasFocus)
            paintRoundedCard(*painter, option.rect, PickerGrid::cornerRadius, withAlpha(Colors::ink(), 0.05));
        const QPen border = ticked ? QPen(Colors::gold(), 2) : QPen(Colors::edgeColor(), 1);
        paintRoundedCard(*painter, option.rect, PickerGrid::cornerRadius, Qt::NoBrush, border);
        painter->restore();
    }

    // The grid ticks cells itself.
    bool editorEvent(
        QEvent *, QAbstractItemModel *, const QStyleOptionViewItem &, const QModelIndex &) override
    {
        return false;
    }

private:
    PickerCellModel &m_model;
    ScanThumbnails &m_thumbnails;
    QSet<PreviewSource> &m_painted;
};

// The cells, one painted part each, in the rows' order.
class PickerParts : public PaintedParts {
public:
    explicit PickerParts(PickerGrid *grid)
        : m_grid(grid)
    {
    }

    // The pointer turns null when the grid is destroyed: the count drops to 0 and every lookup to
    // -1, which `part` relies on, as it uses the grid unchecked.
    int count() const override { return m_grid ? model().rowCount() : 0; }

    PaintedPart part(int index) const override
    {
        const QModelIndex cell = model().index(index);
        // `visualRect` answers in viewport coordinates, so the viewport, not the grid, maps it to
        // the screen and decides what is offscreen.
        const QRect local = m_grid->visualRect(cell);
        PaintedPart part { .key = cell.data(PickerCellModel::idRole).toString(),
            .name = cell.data(Qt::AccessibleTextRole).toString(),
            .identifier = cell.data(PickerCellModel::identifierRole).toString(),
            .rect = QRect(m_grid->viewport()->mapToGlobal(local.topLeft()), local.size()),
            .actions = { QAccessibleActionInterface::pressAction() } };
        part.state.selectable = true;
        part.state.selected = cell.data(PickerCellModel::tickedRole).toBool();
        part.state.offscreen = !m_grid->viewport()->rect().intersects(local);
        return part;
    }

    int indexOf(const QString &key) const override { return m_grid ? model().rowOf(key) : -1; }

    void act(int index, const QString &) override
    {
        if (m_grid)
            model().toggle(index);
    }

private:
    // The cast holds because the grid's constructor sets a `PickerCellModel` as its model.
    PickerCellModel &model() const { return *static_cast<PickerCellModel *>(m_grid->model()); }

    QPointer<PickerGrid> m_grid;
};

} // namespace

// Leaves `m_ticked` alone, so it can hold ids that have no cell. If an id occurs twice, `rowOf`
// finds its last row.
void PickerCellModel::setCells(const QList<PickerCell> &cells)
{
    beginResetModel();
    m_cells = cells;
    m_rows.clear();
    for (int row = 0; row < m_cells.size(); ++row)
        m_rows.insert(m_cells[row].id, row);
    endResetModel();
}

void PickerCellModel::toggle(int row)
{
    if (row < 0 || row >= m_cells.size())
        return;
    const QString &id = m_cells[row].id;
    // `remove` tells whether the id was there: a ticked one is gone now, and any other is added.
    if (!m_ticked.remove(id))
        m_ticked.insert(id);
    ticksChanged();
}

void PickerCellModel::tick(const QSet<QString> &ids)
{
    // A union can only grow the set, so an equal size means no change and no signal. With a and b
    // ticked, ticking b and c goes from 2 to 3; ticking a alone stays at 2.
    const qsizetype before = m_ticked.size();
    m_ticked.unite(ids);
    if (m_ticked.size() != before)
        ticksChanged();
}

void PickerCellModel::untick(const QSet<QString> &ids)
{
    const qsizetype before = m_ticked.size();
    m_ticked.subtract(ids);
    if (m_ticked.size() != before)
        ticksChanged();
}

void PickerCellModel::ticksChanged()
{
    // Reports all rows rather than the changed ones. Without cells there is no last row to name,
    // yet the ticks may still have changed, so `tickedChanged` is sent regardless.
    if (!m_cells.isEmpty())
        emit dataChanged(index(0), index(int(m_cells.size()) - 1), { tickedRole });
    emit tickedChanged();
}

int PickerCellModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_cells.size());
}

QVariant PickerCellModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_cells.size())
        return {};
    const PickerCell &cell = m_cells[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return cell.name;
    case Qt::ToolTipRole:
    case idRole:
        return cell.id;
    case tickedRole:
        return m_ticked.contains(cell.id);
    case identifierRole:
        return QStringLiteral("compare-pick-") + cell.id;
    default:
        return {};
    }
}

PickerGrid::PickerGrid(PickerCellModel &model, PreviewCache &cache, QWidget *parent)
    : QListView(parent)
    , m_model(model)
    , m_thumbnails(new ScanThumbnails(cache, this))
{
    installPaintedAccessibility("PickerGrid", QAccessible::List, [](QWidget *widget) {
        return std::unique_ptr<PaintedParts>(new PickerParts(static_cast<PickerGrid *>(widget)));
    });
    setObjectName(QStringLiteral("compare-picker-grid"));
    setModel(&model);
    setItemDelegate(new PickerCellDelegate(model, *m_thumbnails, m_painted, this));
    makeIconGrid(*this);
    // The slots carry the gaps themselves; spacing from the list would add to them.
    setSpacing(0);
    setFrameShape(QFrame::NoFrame);
    placeCells();
    connect(m_thumbnails, &ScanThumbnails::loaded, viewport(), qOverload<>(&QWidget::update));
    // A scroll paints only the strip it uncovers: the whole view is painted again to let go of the rest.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(), qOverload<>(&QWidget::update));
    connect(&model, &PickerCellModel::tickedChanged, this, &PickerGrid::followTicks);
    // A reset clears the view's selection while the ticks remain. This is connected after
    // `setModel`, so it runs after the view's own reset and fills the selection again.
    connect(&model, &QAbstractItemModel::modelReset, this, &PickerGrid::followTicks);
}

int PickerGrid::cellHeight()
{
    return 2 * cellPadding + thumbnailHeight + nameSpacing + QFontMetrics(nameFont()).height();
}

// Columns share out the width the list lays its cells in: the widest viewport less the scroll bar, which
// it keeps free whether or not the bar shows, and a pixel (a row reaching the edge wraps). Each cell's
// slot carries the gaps on its right and bottom.
void PickerGrid::placeCells()
{
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
    const int width = maximumViewportSize().width() - scrollBar - 1;
    // Rows are 8 apart, columns 7: the slot's height carries the row gap.
    const QSize slot = iconGridSlot(width, minimumColumn, columnGap, cellHeight() + rowGap - columnGap);
    // Setting the grid size lays the items out again, so an unchanged slot is left alone.
    if (slot != gridSize())
        setGridSize(slot);
}

// The view's selection is the ticked cells: it is what assistive technology reads.
void PickerGrid::followTicks()
{
    // Collected first and applied in one call, which also drops the rows no longer ticked. Ticked
    // ids without a cell are passed over.
    QItemSelection ticked;
    for (int row = 0; row < m_model.rowCount(); ++row) {
        if (m_model.ticked().contains(m_model.cell(row).id))
            ticked.select(m_model.index(row), m_model.index(row));
    }
    selectionModel()->select(ticked, QItemSelectionModel::ClearAndSelect);
    viewport()->update();
}

void PickerGrid::paintEvent(QPaintEvent *event)
{
    const bool whole = event->rect().contains(viewport()->rect());
    // The base class's paint fills the set through the delegate, so it must start empty. After a
    // partial paint it names just the cells in that strip, and letting go by it would drop
    // thumbnails still in view; hence the check for a whole paint.
    m_painted.clear();
    QListView::paintEvent(event);
    // After a paint of the whole view, the thumbnails it did not draw are let go.
    if (whole)
        m_thumbnails->keepOnly([this](const PreviewSource &source) { return m_painted.contains(source); });
}

void PickerGrid::resizeEvent(QResizeEvent *event)
{
    // Set before the base class handles the resize, so that it works with the new column width.
    placeCells();
    QListView::resizeEvent(event);
}

void PickerGrid::mouseReleaseEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid()) {
        // Unless the selection mode forbids it, this also selects the cell, so it comes before the
        // toggle, after which the selection is rebuilt from the ticks.
        setCurrentIndex(index);
        m_model.toggle(index.row());
        followTicks();
        event->accept();
        return;
    }
    QListView::mouseReleaseEvent(event);
}

void PickerGrid::keyPressEvent(QKeyEvent *event)
{
    // Returns before the base class, which would use Space to change the selection by itself.
    if (event->key() == Qt::Key_Space && currentIndex().isValid()) {
        m_model.toggle(currentIndex().row());
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}
