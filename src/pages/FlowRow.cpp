/*
 * Breaks layout items into lines and places them, with `arrange` doing the work for two callers:
 * `heightForWidth` only measures, `setGeometry` also moves the items. Sharing one pass keeps the
 * height reported to Qt in step with the height used. Items that report themselves empty, such as
 * hidden widgets, get no place and no spacing in it.
 */
#include "pages/FlowRow.h"

#include <QWidget>

#include <algorithm>

FlowRow::FlowRow(int spacing, QWidget *parent)
    : QLayout(parent)
    , m_spacing(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowRow::~FlowRow()
{
    // The layout owns its items but not the widgets in them: deleting a widget's item leaves the
    // widget to its parent.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowRow::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

int FlowRow::count() const
{
    return int(m_items.size());
}

QLayoutItem *FlowRow::itemAt(int index) const
{
    return m_items.value(index);
}

QLayoutItem *FlowRow::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

Qt::Orientations FlowRow::expandingDirections() const
{
    return {};
}

bool FlowRow::hasHeightForWidth() const
{
    return true;
}

int FlowRow::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

// As narrow as the widest item: every item then has a line of its own.
QSize FlowRow::minimumSize() const
{
    QSize size;
    for (const QLayoutItem *item : m_items)
        size = size.expandedTo(item->minimumSize());
    return size;
}

// All items on one line.
QSize FlowRow::sizeHint() const
{
    int width = 0;
    int height = 0;
    for (const QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        width += (width > 0 ? m_spacing : 0) + item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
    }
    return { width, height };
}

void FlowRow::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowRow::arrange(const QRect &rect, bool apply) const
{
    // Lines first, so that each item can be centred in its line.
    QList<QList<QLayoutItem *>> lines(1);
    int x = 0;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const int width = item->sizeHint().width();
        // `x > 0` keeps an item wider than the row from leaving an empty line before it. With
        // spacing 8 and width 200, items of 90, 90 and 60 reach 90, then 188; the third would
        // reach 256 and starts a new line.
        if (x > 0 && x + m_spacing + width > rect.width()) {
            lines.append(QList<QLayoutItem *>());
            x = 0;
        }
        x += (x > 0 ? m_spacing : 0) + width;
        lines.last().append(item);
    }
    int y = rect.y();
    for (const QList<QLayoutItem *> &line : lines) {
        int height = 0;
        for (const QLayoutItem *item : line)
            height = std::max(height, item->sizeHint().height());
        int left = rect.x();
        for (QLayoutItem *item : line) {
            const QSize size = item->sizeHint();
            if (apply)
                item->setGeometry(QRect(QPoint(left, y + (height - size.height()) / 2), size));
            left += size.width() + m_spacing;
        }
        y += height + m_spacing;
    }
    // The last line added a spacing with nothing below it. With no items, the single empty line
    // comes to 0.
    return y - m_spacing - rect.y();
}
