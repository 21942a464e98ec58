/*
 * Draws a title on the left and a count on the right as one checkable button. `setEntry` stores
 * the entry and the formatted count, and the size and paint methods work from those two. Measuring
 * and painting share `insets`, `titleWidth` and `linesAt`, so the height a layout grants matches
 * the lines drawn. The facet look wraps its title; the topic look cuts it to one line.
 */
#include "pages/FacetRow.h"

#include "shell/Colors.h"
#include "shell/LinesLabel.h"
#include "shell/RoundedCard.h"
#include "shell/TextLines.h"
#include "shell/TextStyle.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>

#include <cmath>

namespace {

constexpr double spacing = 8; // between the title and the count
constexpr double cornerRadius = 6;
constexpr double activeTint = 0.10;

QFont titleFont()
{
    return textFont(TextStyle::callout);
}

QFont countFont()
{
    return monospacedDigitFont(textFont(TextStyle::callout).pixelSize());
}

} // namespace

FacetRow::FacetRow(Look look, QWidget *parent)
    : QAbstractButton(parent)
    , m_look(look)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    // A facet row is as tall as its title needs at its width.
    QSizePolicy policy(
        QSizePolicy::Expanding, look == Look::facet ? QSizePolicy::Preferred : QSizePolicy::Fixed);
    policy.setHeightForWidth(look == Look::facet);
    setSizePolicy(policy);
}

void FacetRow::setEntry(const FacetEntry &entry)
{
    // `m_count` is empty only before the first call, as a formatted number has at least one digit.
    // The test lets that call through even when the entry equals a default one.
    if (entry == m_entry && !m_count.isEmpty())
        return;
    const bool reshaped = entry.title != m_entry.title || m_count.isEmpty();
    m_entry = entry;
    m_count = QLocale().toString(entry.count);
    // Never `setText`: a title is a folder or group name, and an "&" in it would make a shortcut.
    setAccessibleName(entry.title);
    setAccessibleDescription(m_count);
    setObjectName(entry.name);
    setChecked(entry.active);
    // A topic title may be cut short, so the tooltip carries it in full; a facet title wraps and
    // needs none.
    if (m_look == Look::topic)
        setToolTip(entry.title);
    if (reshaped)
        updateGeometry();
    update();
}

QColor FacetRow::titleColor() const
{
    // Tested first, so an active topic stays gold even with a count of 0.
    if (m_entry.active)
        return Colors::gold();
    if (m_look == Look::topic && m_entry.count < 1)
        return Colors::muted();
    return Colors::ink();
}

QMarginsF FacetRow::insets() const
{
    return m_look == Look::facet ? QMarginsF(8, 5, 8, 5) : QMarginsF(9, 6, 9, 6);
}

double FacetRow::titleWidth(double rowWidth) const
{
    const QMarginsF inset = insets();
    const double count = QFontMetricsF(countFont()).horizontalAdvance(m_count);
    // A facet row 200 wide with a count 20 wide leaves 200 - 8 - 8 - 20 - 8 = 156. The floor of 1
    // keeps the width positive in very narrow rows.
    return std::max(1.0, rowWidth - inset.left() - inset.right() - count - spacing);
}

QStringList FacetRow::linesAt(double rowWidth) const
{
    const double width = titleWidth(rowWidth);
    if (m_look == Look::topic)
        return { QFontMetricsF(titleFont()).elidedText(m_entry.title, Qt::ElideRight, width) };
    // The same call serves `heightForWidth` and painting; wrapping differently in one of them
    // would clip lines or leave gaps.
    return wrappedLines(m_entry.title, titleFont(), width, LinesLabel::allLines);
}

QStringList FacetRow::titleLines() const
{
    return linesAt(width());
}

QSize FacetRow::sizeHint() const
{
    const QMarginsF inset = insets();
    const QFontMetricsF title(titleFont());
    const QFontMetricsF count(countFont());
    const double width = inset.left() + title.horizontalAdvance(m_entry.title) + spacing
        + count.horizontalAdvance(m_count) + inset.right();
    const double height = inset.top() + std::max(title.height(), count.height()) + inset.bottom();
    return { int(std::ceil(width)), int(std::ceil(height)) };
}

QSize FacetRow::minimumSizeHint() const
{
    const QMarginsF inset = insets();
    const double count = QFontMetricsF(countFont()).horizontalAdvance(m_count);
    // The extra 1 is the least title width: with a count 20 wide a facet row needs 8 + 8 + 20 + 8
    // + 1 = 45, where `titleWidth` gives exactly 1.
    return { int(std::ceil(inset.left() + spacing + count + inset.right())) + 1, sizeHint().height() };
}

int FacetRow::heightForWidth(int width) const
{
    if (m_look == Look::topic)
        return sizeHint().height();
    const QMarginsF inset = insets();
    // Counts at least one line, so an empty title still gets a full row.
    const qsizetype lines = std::max<qsizetype>(1, linesAt(width).size());
    const QFontMetricsF title(titleFont());
    // Line spacing applies between lines only. With a height of 16 and a spacing of 18, three
    // lines take 16 + 2 * 18 = 52, and the insets of 5 make it 62.
    const double text = title.height() + (lines - 1) * title.lineSpacing();
    return int(std::ceil(inset.top() + std::max(text, QFontMetricsF(countFont()).height()) + inset.bottom()));
}

void FacetRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    if (m_entry.active || hasFocus()) {
        // Focus and activity are independent: a focused row gets the ring, an active one the tint,
        // and a row that is both gets both.
        const QPen ring = hasFocus() ? QPen(Colors::focusRing(), 1) : QPen(Qt::NoPen);
        paintRoundedCard(painter, bounds, cornerRadius,
            m_entry.active ? QBrush(withAlpha(Colors::gold(), activeTint)) : QBrush(Qt::NoBrush), ring);
    }
    const QRectF content = bounds.marginsRemoved(insets());

    painter.setFont(countFont());
    painter.setPen(Colors::muted());
    painter.drawText(content, Qt::AlignVCenter | Qt::AlignRight, m_count);

    const QFontMetricsF metrics(titleFont());
    const QStringList lines = titleLines();
    const double textHeight = metrics.height() + (lines.size() - 1) * metrics.lineSpacing();
    // Centres the block of lines; if it is taller than the content area, it starts at the top
    // instead of above it.
    double top = content.top() + std::max(0.0, (content.height() - textHeight) / 2);
    painter.setFont(titleFont());
    painter.setPen(titleColor());
    const double width = titleWidth(bounds.width());
    for (const QString &line : lines) {
        painter.drawText(
            QRectF(content.left(), top, width, metrics.height()), Qt::AlignVCenter | Qt::AlignLeft, line);
        top += metrics.lineSpacing();
    }
}
