/*
 * Holds the alternates and their ticks in a model and shows them in a list that draws and ticks
 * its own rows. Ticks are kept as a set of photo paths, apart from the candidates, and replacing
 * the candidates clears them. A click or Space goes to the model's `toggle`, whose `dataChanged`
 * repaints the row and whose `pickedChanged` tells outside listeners. Thumbnails come from
 * `ScanThumbnails`: a row is painted with whatever is there, and the viewport repaints when more
 * are loaded.
 */
#include "sheets/FillCandidateList.h"

#include "gallery/ScanThumbnails.h"
#include "shell/Colors.h"
#include "shell/RoundedCard.h"
#include "shell/Scrolling.h"
#include "shell/TextStyle.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>

namespace {

constexpr int rowPadding = 6;
constexpr int gap = 10;

// The geometry of one row: check box, thumbnail, texts.
struct RowParts {
    QRect check;
    QRect thumbnail;
    QRect texts;
};

// Splits a row from left to right; painting and `checkRect` both use it, so they agree on where
// the box is. With a 16 pixel indicator, a 300 × 78 row at the origin puts the box at x 6, y 30,
// the thumbnail at x 32 and the texts from x 138 to 293.
RowParts rowParts(const QRect &row)
{
    const QSize box = QApplication::style()->sizeFromContents(QStyle::CT_CheckBox, nullptr, QSize(0, 0));
    // The style's own height is used when it is larger, but the box is never under 16 pixels.
    const int indicator = std::max(16, box.height());
    RowParts parts;
    parts.check = QRect(row.left() + rowPadding, row.center().y() - indicator / 2, indicator, indicator);
    // QRect's `right()` is the last pixel inside the rectangle, so 1 is added before the gap.
    parts.thumbnail = QRect(
        QPoint(parts.check.right() + 1 + gap, row.top() + rowPadding), FillCandidateList::thumbnailSize);
    parts.texts = QRect(QPoint(parts.thumbnail.right() + 1 + gap, row.top() + rowPadding),
        QPoint(row.right() - rowPadding, row.bottom() - rowPadding));
    return parts;
}

// Paints from the model's candidates directly, so it works only in a view on that same model,
// where `index.row()` is the candidate's position. It keeps references, so the model and the
// thumbnails must exist whenever it paints.
class FillCandidateDelegate : public QStyledItemDelegate {
public:
    FillCandidateDelegate(FillCandidateModel &model, ScanThumbnails &thumbnails, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_model(model)
        , m_thumbnails(thumbnails)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        // The height is the thumbnail's 66 plus 6 above and below, 78 in all. `rowParts` counts on
        // this to fit the thumbnail between the paddings.
        return QSize(300, FillCandidateList::thumbnailSize.height() + 2 * rowPadding);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const FillCandidate &candidate = m_model.candidate(index.row());
        const RowParts parts = rowParts(option.rect);
        painter->save();
        // The list allows no selection, so this tint is what shows which row Space would tick.
        if (option.state & QStyle::State_HasFocus)
            painter->fillRect(option.rect, withAlpha(Colors::ink(), 0.05));

        QStyleOptionButton check;
        check.rect = parts.check;
        check.state = QStyle::State_Enabled
            | (m_model.picked().contains(candidate.photo.path) ? QStyle::State_On : QStyle::State_Off);
        QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &check, painter, option.widget);

        // Stays empty when the candidate has no thumbnail source; `paintScanThumbnail` is called
        // either way, so the texts of all rows line up.
        std::optional<QImage> picture;
        if (candidate.thumbnail)
            picture = m_thumbnails.picture(*candidate.thumbnail);
        paintScanThumbnail(*painter, parts.thumbnail, picture);

        const QFont nameFont = textFont(TextStyle::body);
        const QFont reasonFont = textFont(TextStyle::caption);
        const int nameHeight = QFontMetrics(nameFont).height();
        const int reasonHeight = QFontMetrics(reasonFont).height();
        // Centres the two lines, with 2 pixels between them, as one block. Name and reason heights
        // of 18 and 14 make a block of 34, which starts 17 above the centre.
        const int top = parts.texts.center().y() - (nameHeight + 2 + reasonHeight) / 2;
        painter->setPen(Colors::ink());
        painter->setFont(nameFont);
        const QRect nameRect(parts.texts.left(), top, parts.texts.width(), nameHeight);
        // Cut in the middle, so a long file name keeps its beginning and its extension.
        painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(nameFont).elidedText(index.data().toString(), Qt::ElideMiddle, nameRect.width()));
        painter->setPen(Colors::muted());
        painter->setFont(reasonFont);
        const QRect reasonRect(parts.texts.left(), top + nameHeight + 2, parts.texts.width(), reasonHeight);
        painter->drawText(reasonRect, Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(reasonFont).elidedText(candidate.reason, Qt::ElideRight, reasonRect.width()));
        painter->restore();
    }

    // The list ticks rows itself (a click anywhere on a row), not only on the style's check box.
    bool editorEvent(
        QEvent *, QAbstractItemModel *, const QStyleOptionViewItem &, const QModelIndex &) override
    {
        // The default would flip the check state through `setData` on a release over the box,
        // after the list had already toggled the row, and the two would cancel out.
        return false;
    }

private:
    FillCandidateModel &m_model;
    ScanThumbnails &m_thumbnails;
};

} // namespace

// Ticks never carry over to a new list, even for photos in both. `pickedChanged` comes after the
// reset has ended, so a listener that reads the candidates and the ticks finds both new.
void FillCandidateModel::setCandidates(const QList<FillCandidate> &candidates)
{
    beginResetModel();
    m_candidates = candidates;
    m_picked.clear();
    endResetModel();
    emit pickedChanged();
}

void FillCandidateModel::pickFirst(int count)
{
    // Ticks made by hand are dropped first. A count of zero or less then leaves nothing ticked.
    m_picked.clear();
    for (qsizetype row = 0; row < std::min<qsizetype>(count, m_candidates.size()); ++row)
        m_picked.insert(m_candidates[row].photo.path);
    // Covers all rows, since rows past `count` may have lost their tick. An empty list has no
    // valid range to report.
    if (!m_candidates.isEmpty())
        emit dataChanged(index(0), index(int(m_candidates.size()) - 1), { Qt::CheckStateRole });
    emit pickedChanged();
}

void FillCandidateModel::toggle(int row)
{
    if (row < 0 || row >= m_candidates.size())
        return;
    const QString &id = m_candidates[row].photo.path;
    // `remove` tells whether the path was ticked, so one lookup decides between unticking and
    // ticking.
    if (!m_picked.remove(id))
        m_picked.insert(id);
    emit dataChanged(index(row), index(row), { Qt::CheckStateRole });
    emit pickedChanged();
}

int FillCandidateModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_candidates.size());
}

QVariant FillCandidateModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_candidates.size())
        return {};
    const FillCandidate &candidate = m_candidates[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        // Shows the part after the last slash, so "a/b/c.jpg" reads "c.jpg"; the tooltip has the
        // full path.
        return candidate.photo.path.section(QLatin1Char('/'), -1);
    case Qt::CheckStateRole:
        return m_picked.contains(candidate.photo.path) ? Qt::Checked : Qt::Unchecked;
    case Qt::ToolTipRole:
        return candidate.photo.path;
    case reasonRole:
        return candidate.reason;
    default:
        return {};
    }
}

bool FillCandidateModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole || !index.isValid())
        return false;
    // Toggles only when the wanted state differs, so setting the same state twice emits nothing
    // the second time. Any value other than `Qt::Checked` counts as unticked.
    if ((value.toInt() == Qt::Checked) != m_picked.contains(m_candidates[index.row()].photo.path))
        toggle(index.row());
    return true;
}

Qt::ItemFlags FillCandidateModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable
                           : Qt::NoItemFlags;
}

// The model is held by reference and stays the caller's; the thumbnails and the delegate are
// children of the list.
FillCandidateList::FillCandidateList(FillCandidateModel &model, PreviewCache &cache, QWidget *parent)
    : QListView(parent)
    , m_model(model)
    , m_thumbnails(new ScanThumbnails(cache, this))
{
    setObjectName(QStringLiteral("fill-candidates"));
    setModel(&model);
    setItemDelegate(new FillCandidateDelegate(model, *m_thumbnails, this));
    // Every row has the same size hint, so the view can measure one row for all of them.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFrameShape(QFrame::NoFrame);
    showGroundThrough(*this);
    connect(m_thumbnails, &ScanThumbnails::loaded, viewport(), qOverload<>(&QWidget::update));
    // After a reset, pictures whose source no current candidate uses are let go. `modelReset` is
    // emitted once the new candidates are in place, so the test runs against the new list. A
    // candidate without a thumbnail matches no source.
    connect(&model, &QAbstractItemModel::modelReset, this, [this] {
        m_thumbnails->keepOnly([this](const PreviewSource &source) {
            for (const FillCandidate &candidate : m_model.candidates()) {
                if (candidate.thumbnail == source)
                    return true;
            }
            return false;
        });
    });
}

QRect FillCandidateList::checkRect(int row) const
{
    return rowParts(visualRect(m_model.index(row))).check;
}

void FillCandidateList::mouseReleaseEvent(QMouseEvent *event)
{
    // The row under the pointer at release is the one that counts. `toggle` runs before the base
    // class, which still gets the event to finish its own handling of the press.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid())
        m_model.toggle(index.row());
    QListView::mouseReleaseEvent(event);
}

void FillCandidateList::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space && currentIndex().isValid()) {
        m_model.toggle(currentIndex().row());
        // Space ends here; other keys go to the base class, which moves the current row.
        return;
    }
    QListView::keyPressEvent(event);
}
