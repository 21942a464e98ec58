/*
 * Shows a desk's rescreen changes as a list whose row buttons are painted rather than real
 * widgets. The model caches what `changeRows` returns and resets itself when the desk signals a
 * change that alters the rows; the delegate lays each row out through `rowGeometry`. Painting,
 * height calculation and click testing share that function, so what is drawn and what reacts to
 * the mouse agree. Mouse and key events both end in `request`, which emits the signal only for a
 * row with an action.
 */
#include "sheets/ChangeList.h"

#include "shell/ActionButton.h"
#include "shell/ActionStyle.h"
#include "shell/Colors.h"
#include "shell/RoundedCard.h"
#include "shell/Scrolling.h"
#include "shell/TextLines.h"
#include "shell/TextStyle.h"
#include "workspace/Desk.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>

namespace {

constexpr double paddingX = 4;
constexpr double paddingY = 9;
constexpr double lineGap = 2; // between the id and its caption
constexpr double buttonGap = 12; // between the text block and the button
constexpr int detailLines = 2;

// Rounded up so that a fractional font height is not cut and stacked lines advance by whole
// pixels.
double lineHeight(TextStyle style)
{
    return std::ceil(QFontMetricsF(textFont(style)).height());
}

// Where the parts of a row sit in its rectangle.
struct RowGeometry {
    QRectF id;
    QRectF detail;
    QRectF button; // empty without a button
};

// The button is placed first, because its left edge decides where the text must end. With a row
// 300 wide starting at 0 and a button 60 wide, the inner area runs from 4 to 296, the button
// starts at 236, the text ends at 224 and is 220 wide.
RowGeometry rowGeometry(const QRectF &row, const QString &button)
{
    RowGeometry at;
    const QRectF inner = row.adjusted(paddingX, paddingY, -paddingX, -paddingY);
    double textRight = inner.right();
    if (!button.isEmpty()) {
        const QSizeF size = actionButtonSize(button, ActionStyle::font());
        at.button
            = QRectF(QPointF(inner.right() - size.width(), inner.center().y() - size.height() / 2), size);
        textRight = at.button.left() - buttonGap;
    }
    // A row narrower than the button and its gap would otherwise give the text a negative width.
    const double width = std::max(0.0, textRight - inner.left());
    at.id = QRectF(inner.left(), inner.top(), width, lineHeight(TextStyle::body));
    at.detail
        = QRectF(inner.left(), at.id.bottom() + lineGap, width, inner.bottom() - at.id.bottom() - lineGap);
    return at;
}

// The height a row needs at a given list width. The taller of the text block and the button
// counts: with a body line of 17 and caption lines of 14, two caption lines make 17 + 2 + 28 = 47,
// and the padding brings the row to 65.
int rowHeight(const QString &detail, const QString &button, double width)
{
    // The height of 100 is arbitrary: only the caption's width is read from this geometry, and it
    // does not depend on the height.
    const RowGeometry at = rowGeometry(QRectF(0, 0, width, 100), button);
    // At least one caption line is counted, so a row whose caption wraps to nothing is as tall as
    // one with a single line.
    const qsizetype lines = std::max<qsizetype>(
        1, wrappedLines(detail, textFont(TextStyle::caption), at.detail.width(), detailLines).size());
    const double text
        = lineHeight(TextStyle::body) + lineGap + double(lines) * lineHeight(TextStyle::caption);
    const double button_ = button.isEmpty() ? 0 : actionButtonSize(button, ActionStyle::font()).height();
    return int(std::ceil(std::max(text, button_) + 2 * paddingY));
}

// Paints and measures the rows. The view is also its parent and deletes it, so the reference to
// the view needs no further care.
class ChangeRowDelegate : public QStyledItemDelegate {
public:
    explicit ChangeRowDelegate(QListView &view)
        : QStyledItemDelegate(&view)
        , m_view(view)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QString button = index.data(ChangeListModel::actionRole).toString();
        const QString detail = index.data(ChangeListModel::detailRole).toString();
        const RowGeometry at = rowGeometry(option.rect, button);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // The focus outline takes the place of the hairline, and the last row gets no hairline
        // because nothing follows it.
        if (option.state & QStyle::State_HasFocus)
            paintRoundedCard(*painter, option.rect.adjusted(0, 1, 0, -1), 8, Qt::NoBrush,
                QPen(withAlpha(Colors::gold(), 0.6), 1));
        else if (index.row() + 1 < index.model()->rowCount())
            painter->fillRect(QRectF(option.rect.left(), option.rect.bottom(), option.rect.width(), 1),
                Colors::edgeColor());

        const QFont body = textFont(TextStyle::body);
        painter->setFont(body);
        painter->setPen(Colors::ink());
        // Eliding in the middle keeps both the start and the end of a long id readable.
        painter->drawText(at.id, Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetricsF(body).elidedText(index.data().toString(), Qt::ElideMiddle, at.id.width()));
        const QFont caption = textFont(TextStyle::caption);
        painter->setFont(caption);
        painter->setPen(Colors::muted());
        double y = at.detail.top();
        // Font, width and line limit must match those in `rowHeight`, or the lines would not fit
        // the height reserved for them.
        for (const QString &line : wrappedLines(detail, caption, at.detail.width(), detailLines)) {
            painter->drawText(QRectF(at.detail.left(), y, at.detail.width(), lineHeight(TextStyle::caption)),
                Qt::AlignLeft | Qt::AlignVCenter, line);
            y += lineHeight(TextStyle::caption);
        }
        if (!button.isEmpty())
            paintActionButton(*painter, at.button, false, button, ActionStyle::font());
        painter->restore();
    }

    // The width comes from the viewport, not from the option, because the caption wraps to it and
    // the height follows from the wrapping.
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        const int width = m_view.viewport()->width();
        return { width,
            rowHeight(index.data(ChangeListModel::detailRole).toString(),
                index.data(ChangeListModel::actionRole).toString(), width) };
    }

private:
    QListView &m_view;
};

} // namespace

ChangeListModel::ChangeListModel(Desk &desk, QObject *parent)
    : QAbstractListModel(parent)
    , m_desk(desk)
    , m_rows(changeRows(desk))
{
    connect(&desk, &Desk::jobChanged, this, &ChangeListModel::refresh);
    connect(&desk, &Desk::photosChanged, this, &ChangeListModel::refresh);
}

// Reads the rows afresh and stops if they are equal to the cached ones. A reset makes the view
// drop its current index, so edits that do not touch the changes must not cause one, or the
// keyboard user would lose their place.
void ChangeListModel::refresh()
{
    QList<ChangeRow> rows = changeRows(m_desk);
    if (rows == m_rows)
        return;
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int ChangeListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: items under a valid parent do not exist.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ChangeListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const ChangeRow &row = m_rows[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        return row.change.id;
    case detailRole:
        return row.detail;
    case actionRole:
        return actionTitle(row.action);
    case Qt::AccessibleTextRole: {
        QString text = row.change.id + QStringLiteral("，") + row.detail;
        // Left out for a row without an action, so that the spoken text does not end in a bare
        // comma.
        if (row.action != ChangeAction::none)
            text += QStringLiteral("，") + actionTitle(row.action);
        return text;
    }
    default:
        return {};
    }
}

ChangeList::ChangeList(Desk &desk, QWidget *parent)
    : QListView(parent)
    , m_model(new ChangeListModel(desk, this))
{
    setObjectName(QStringLiteral("changes-list"));
    setModel(m_model);
    setItemDelegate(new ChangeRowDelegate(*this));
    // Rows cannot be selected, but the current index still moves with the arrow keys, and
    // `keyPressEvent` relies on it.
    setSelectionMode(QAbstractItemView::NoSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setResizeMode(QListView::Adjust);
    // Captions take one or two lines, so each row has to be measured by itself.
    setUniformItemSizes(false);
    setMouseTracking(false);
    showGroundThrough(*this);
}

// Recomputes the painted position from the row's present place in the viewport, so the result
// follows scrolling and is good only until the next scroll or layout. A row out of range has no
// button text and gives an empty rectangle too.
QRect ChangeList::buttonRect(int row) const
{
    const QModelIndex index = m_model->index(row);
    const QString button = index.data(ChangeListModel::actionRole).toString();
    if (button.isEmpty())
        return {};
    // Rounded outwards to whole pixels, so the painted button is covered completely.
    return rowGeometry(visualRect(index), button).button.toAlignedRect();
}

// Both ways of activating a row end here. The action is checked again because the keyboard can ask
// for any current row, including one without a button.
void ChangeList::request(int row)
{
    if (row < 0 || row >= m_model->rows().size() || m_model->rows()[row].action == ChangeAction::none)
        return;
    emit comparisonRequested(m_model->rows()[row]);
}

void ChangeList::mouseReleaseEvent(QMouseEvent *event)
{
    QListView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    // Only the release position is tested; a click elsewhere in the row does no more than the base
    // class does.
    if (index.isValid() && buttonRect(index.row()).contains(event->position().toPoint()))
        request(index.row());
}

void ChangeList::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // With a current row the key is taken even if that row has no action; without one it goes
        // on to the base class.
        if (currentIndex().isValid()) {
            request(currentIndex().row());
            return;
        }
        break;
    default:
        break;
    }
    QListView::keyPressEvent(event);
}

void ChangeList::paintEvent(QPaintEvent *event)
{
    if (m_model->rowCount() > 0)
        return QListView::paintEvent(event);
    // A scroll area draws its content on the viewport, so the painter must be opened on that and
    // not on the list itself.
    QPainter painter(viewport());
    painter.setFont(textFont(TextStyle::callout));
    painter.setPen(Colors::muted());
    painter.drawText(viewport()->rect(), Qt::AlignCenter, QStringLiteral("上次重筛没有交付变化。"));
}

// Rows wrap their captions to the list's width: their heights follow it.
void ChangeList::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    scheduleDelayedItemsLayout();
}
