#include "pages/ScanPreviewGrid.h"

#include "imaging/PreviewCache.h"
#include "shell/RoundedCard.h"
#include "shell/Scrolling.h"

#include <QPainter>
#include <QPointer>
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
        painter->save();
        painter->setClipRect(cell);
        painter->fillRect(cell, withAlpha(Qt::black, 0.55));
        if (const std::optional<QImage> picture = model->picture(index.row())) {
            const QSize fitted = picture->size().scaled(cell.size(), Qt::KeepAspectRatio);
            QRect target(QPoint(0, 0), fitted);
            target.moveCenter(cell.center());
            painter->setRenderHint(QPainter::SmoothPixmapTransform);
            painter->drawImage(target, *picture);
        }
        painter->restore();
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
    , m_cache(cache)
{
}

ScanPreviewModel::~ScanPreviewModel()
{
    cancelAll();
}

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
    m_pictures.clear();
    m_previews = previews;
    endResetModel();
}

std::optional<QImage> ScanPreviewModel::picture(int row)
{
    if (row < 0 || row >= m_previews.size())
        return std::nullopt;
    const QUrl &preview = m_previews[row];
    if (const auto found = m_pictures.constFind(preview); found != m_pictures.cend())
        return *found;
    if (!m_reads.contains(preview))
        read(row);
    return std::nullopt;
}

void ScanPreviewModel::read(int row)
{
    const QUrl preview = m_previews[row];
    const PreviewSource source = ScanPreviewModel::source(preview);
    if (const std::optional<QImage> cached = m_cache.cached(source, PreviewSize::thumbnail)) {
        m_pictures.insert(preview, *cached);
        return;
    }
    const Ticket ticket;
    m_reads.insert(preview, ticket);
    m_cache.read(source, PreviewSize::thumbnail, ticket,
        [model = QPointer<ScanPreviewModel>(this), preview, ticket](std::optional<QImage> picture) {
            if (!model || ticket.isCancelled())
                return;
            model->m_reads.remove(preview);
            if (!picture)
                return; // the cell stays dark
            model->m_pictures.insert(preview, *picture);
            const int row = int(model->m_previews.indexOf(preview));
            if (row >= 0)
                emit model->dataChanged(model->index(row), model->index(row));
        });
}

void ScanPreviewModel::cancelReads(const std::function<bool(int row)> &keep)
{
    for (auto read = m_reads.begin(); read != m_reads.end();) {
        if (keep(int(m_previews.indexOf(read.key())))) {
            ++read;
            continue;
        }
        Ticket ticket = read.value();
        read = m_reads.erase(read);
        ticket.cancel();
    }
}

QList<int> ScanPreviewModel::reading() const
{
    QList<int> rows;
    for (auto read = m_reads.cbegin(); read != m_reads.cend(); ++read)
        rows.append(int(m_previews.indexOf(read.key())));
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
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    showGroundThrough(*this);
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
    const int available = std::max(viewport()->width() - 1, minimumCellWidth + spacing);
    const int columns = std::max(1, available / (minimumCellWidth + spacing));
    const QSize grid(available / columns, cellHeight + spacing);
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
    const QRect shown = viewport()->rect();
    m_model->cancelReads(
        [this, shown](int row) { return visualRect(m_model->index(row)).intersects(shown); });
}
