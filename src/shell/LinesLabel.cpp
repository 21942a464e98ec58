/*
 * Wraps a text to the widget's width and paints the lines from the top down, each one font height
 * tall. `heightForWidth` and `lines` both wrap through `wrappedLines` with the same text, font and
 * limit, so the height given for a width fits the lines painted at it. No wrapped line is kept:
 * each call wraps anew.
 */
#include "shell/LinesLabel.h"

#include "shell/Symbols.h"
#include "shell/TextLines.h"
#include "shell/TextMarks.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

LinesLabel::LinesLabel(const QFont &font, const QColor &color, int maxLines, QWidget *parent)
    : QWidget(parent)
    , m_color(color)
    , m_maxLines(maxLines)
{
    setFont(font);
    // A label of several lines may stand taller than its one-line hint: a layout gives it the height
    // its width needs.
    QSizePolicy policy(QSizePolicy::Preferred, maxLines > 1 ? QSizePolicy::Minimum : QSizePolicy::Fixed);
    policy.setHeightForWidth(maxLines > 1);
    setSizePolicy(policy);
}

void LinesLabel::setText(const QString &text)
{
    // An unchanged text costs neither a new layout nor a repaint.
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void LinesLabel::setColor(const QColor &color)
{
    // A colour does not alter the size, so a repaint is enough, without `updateGeometry`.
    m_color = color;
    update();
}

void LinesLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

QStringList LinesLabel::lines() const
{
    return wrappedLines(m_text, font(), width(), m_maxLines);
}

QSize LinesLabel::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // Measures the whole text on one line, unwrapped.
    return { int(std::ceil(metrics.horizontalAdvance(m_text))), int(std::ceil(metrics.height())) };
}

QSize LinesLabel::minimumSizeHint() const
{
    // The zero width lets a layout squeeze the label below its text, which then wraps or is
    // shortened.
    return { 0, hasHeightForWidth() ? heightForWidth(width()) : sizeHint().height() };
}

int LinesLabel::heightForWidth(int width) const
{
    // Counts at least one line, so the label keeps its height when wrapping yields none. The
    // product is rounded once: three lines of 17.2 take 52, not 54.
    const qsizetype count = std::max<qsizetype>(1, wrappedLines(m_text, font(), width, m_maxLines).size());
    return int(std::ceil(QFontMetricsF(font()).height() * count));
}

void LinesLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(m_color);
    const double lineHeight = QFontMetricsF(font()).height();
    double y = 0;
    const QFontMetricsF metrics(font());
    for (const QString &line : lines()) {
        if (!TextMarks::hasMarks(line)) {
            painter.drawText(QRectF(0, y, width(), lineHeight), m_alignment | Qt::AlignVCenter, line);
        } else {
            // A mark keeps the width the font gives it and shows as a symbol as tall as the capitals.
            double x = 0;
            // In a label 200 wide, a line of 120 starts at 40 when centred and at 80 when
            // trailing.
            const double whole = metrics.horizontalAdvance(line);
            if (m_alignment & Qt::AlignHCenter)
                x = (width() - whole) / 2;
            else if (m_alignment & Qt::AlignRight)
                x = width() - whole;
            // Drawing at a point needs the baseline, unlike the rectangle form above.
            const double baseline = y + (lineHeight - metrics.height()) / 2 + metrics.ascent();
            const double side = metrics.capHeight() + 3;
            for (const TextMarks::Run &run : TextMarks::runs(line)) {
                if (run.symbol.isEmpty()) {
                    painter.drawText(QPointF(x, baseline), run.text);
                    x += metrics.horizontalAdvance(run.text);
                    continue;
                }
                // The advance of a mark the face lacks is its fallback's; the symbol stands centred in it.
                const double advance = std::max(side, metrics.horizontalAdvance(run.text));
                // With a side of 12 and an advance of 16 the symbol is inset by 2; a narrower
                // advance is raised to the side, so the inset is 0.
                Symbols::paint(painter, run.symbol,
                    QRectF(
                        x + (advance - side) / 2, baseline - metrics.capHeight() / 2 - side / 2, side, side),
                    m_color);
                x += advance;
            }
        }
        y += lineHeight;
    }
}
