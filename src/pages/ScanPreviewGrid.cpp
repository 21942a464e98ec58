#include "pages/ScanPreviewGrid.h"

#include "gallery/ScanThumbnails.h"
#include "shell/IconGrid.h"

#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

// Swift's distant past (0001-01-01 00:00:00 UTC) in seconds from 2001-01-01: a date no file has.
constexpr double distantPast = -63'114'076'800;

class ScanThumbnailDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        auto *model = const_cast<ScanPreviewModel *>(qobject_cast<const ScanPreviewModel *>(index.model()));
        const auto *grid = qobject_cast<const ScanPreviewGrid *>(option.widget);
        if (!model || !grid)
            return;
        const QRect cell(option.rect.topLeft(), QSize(grid->cellWidth(), ScanPreviewGrid::cellHeight));
        paintScanThumbnail(*painter, cell, model->picture(index.row()));
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        const auto *grid = qobject_cast<const ScanPreviewGrid *>(option.widget);
        return { grid ? grid->cellWidth() : ScanPreviewGrid::minimumCellWidth, ScanPreviewGrid::cellHeight };
    }
};

} // namespace

ScanPreviewModel::ScanPreviewModel(PreviewCache &cache, QObject *parent)
    : QAbstractListModel(parent)
    , m_thumbnails(new ScanThumbnails(cache, this))
{
    connect(m_thumbnails, &ScanThumbnails::loaded, this, [this](const PreviewSource &source) {
        const int row = int(m_previews.indexOf(QUrl::fromLocalFile(source.original)));
        if (row >= 0)
            emit dataChanged(index(row), index(row));
    });
}

ScanPreviewModel::~ScanPreviewModel() = default;

PreviewSource ScanPreviewModel::source(const QUrl &preview)
{
    const QString file = preview.toLocalFile();
    return PreviewSource { file, file, distantPast, 0, 0 };
}

void ScanPreviewModel::setPreviews(const QList<QUrl> &previews)
{
    if (previews == m_previews)
        return;
    if (previews.size() > m_previews.size() && previews.mid(0, m_previews.size()) == m_previews) {
        beginInsertRows({}, int(m_previews.size()), int(previews.size()) - 1);
        m_previews = previews;
        endInsertRows();
        return;
    }
    beginResetModel();
    cancelAll();
    m_previews = previews;
    endResetModel();
}

std::optional<QImage> ScanPreviewModel::picture(int row)
{
    if (row < 0 || row >= m_previews.size())
        return std::nullopt;
    return m_thumbnails->picture(source(m_previews[row]));
}

void ScanPreviewModel::cancelReads(const std::function<bool(int row)> &keep)
{
    m_thumbnails->keepOnly([&](const PreviewSource &source) {
        return keep(int(m_previews.indexOf(QUrl::fromLocalFile(source.original))));
    });
}

QList<int> ScanPreviewModel::reading() const
{
    QList<int> rows;
    for (const PreviewSource &source : m_thumbnails->reading())
        rows.append(int(m_previews.indexOf(QUrl::fromLocalFile(source.original))));
    std::sort(rows.begin(), rows.end());
    return rows;
}

void ScanPreviewModel::cancelAll()
{
    cancelReads([](int) { return false; });
}

int ScanPreviewModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_previews.size());
}

QVariant ScanPreviewModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_previews.size())
        return {};
    if (role == Qt::AccessibleTextRole || role == Qt::ToolTipRole)
        return m_previews[index.row()].fileName();
    return {};
}

ScanPreviewGrid::ScanPreviewGrid(PreviewCache &cache, QWidget *parent)
    : QListView(parent)
    , m_model(new ScanPreviewModel(cache, this))
{
    setModel(m_model);
    setItemDelegate(new ScanThumbnailDelegate(this));
    setAccessibleName(QStringLiteral("已生成预览"));
    makeIconGrid(*this);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    fitCells();
}

int ScanPreviewGrid::cellWidth() const
{
    return gridSize().width() - spacing;
}

void ScanPreviewGrid::fitCells()
{
    // As many columns as fit cells of at least the minimum width with their spacing; the cells share
    // what is left over. The list wraps a row that reaches its viewport's edge, hence one pixel less.
    const QSize grid = iconGridSlot(viewport()->width() - 1, minimumCellWidth, spacing, cellHeight);
    if (grid != gridSize())
        setGridSize(grid);
}

// Called after every change of size or contents, once the viewport has its final width.
void ScanPreviewGrid::updateGeometries()
{
    fitCells();
    QListView::updateGeometries();
    cancelHidden();
}

void ScanPreviewGrid::scrollContentsBy(int dx, int dy)
{
    QListView::scrollContentsBy(dx, dy);
    cancelHidden();
}

void ScanPreviewGrid::cancelHidden()
{
    // A change of cell size leaves the items' layout pending, and asking a cell's place would run it in
    // the middle of letting go of reads; it runs here first.
    executeDelayedItemsLayout();
    const QRect shown = viewport()->rect();
    m_model->cancelReads(
        [this, shown](int row) { return visualRect(m_model->index(row)).intersects(shown); });
}
