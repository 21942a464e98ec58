/*
 * Breaks a text with QTextLayout, then repairs a lone last letter, then turns the line ranges into
 * strings. Both the first break and the repair go through one helper that asks for a width per
 * line index, so the repair can narrow a single line. Lines stay ranges into the text until the
 * end, which lets each check see whether text remains after them.
 */
#include "shell/TextLines.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <functional>

namespace {

struct Line {
    int start = 0;
    int length = 0;
    double natural = 0; // the width its text takes
};

// Lines of at most `widthOf(index)` each, stopping after `maxLines` lines (whatever text remains).
QList<Line> breakText(
    const QString &text, const QFont &font, const std::function<double(qsizetype)> &widthOf, int maxLines)
{
    QList<Line> lines;
    QTextLayout layout(text, font);
    layout.beginLayout();
    while (lines.size() < maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The new line is not in the list yet, so the list's size is this line's own index.
        line.setLineWidth(widthOf(lines.size()));
        lines.append({ line.textStart(), line.textLength(), line.naturalTextWidth() });
    }
    layout.endLayout();
    return lines;
}

int letters(const QString &text)
{
    int count = 0;
    for (const QChar c : text)
        count += c.isLetterOrNumber() ? 1 : 0;
    return count;
}

// A last line with no letter at all counts as alone too. A last line that `maxLines` cut short
// does not, since text remains after it.
bool endsAlone(const QString &text, const QList<Line> &lines)
{
    if (lines.size() < 2)
        return false;
    const Line &last = lines.last();
    return last.start + last.length >= text.size() && letters(text.mid(last.start)) <= 1;
}

} // namespace

QStringList wrappedLines(const QString &text, const QFont &font, double width, int maxLines)
{
    QStringList lines;
    if (text.isEmpty() || maxLines < 1)
        return lines;
    QList<Line> broken = breakText(
        text, font, [width](qsizetype) { return width; }, maxLines);

    // A lone last letter takes the one before it down: the line before the last is narrowed a little at
    // a time, as long as the text keeps its number of lines.
    if (endsAlone(text, broken)) {
        const qsizetype before = broken.size() - 2;
        const double step = std::max(1.0, QFontMetricsF(font).averageCharWidth() / 2);
        // Starts just below the width the line really takes, as nothing moves down before that is
        // undercut. With a natural width of 96 and a step of 6 it tries 90, 84 and so on.
        for (double narrower = broken[before].natural - step; narrower > step; narrower -= step) {
            const QList<Line> tried = breakText(
                text, font, [&](qsizetype index) { return index == before ? narrower : width; }, maxLines);
            // When the line count is already at `maxLines` it cannot grow, so text left over is
            // the other sign of overflow. The first break is then kept.
            if (tried.size() != broken.size() || tried.last().start + tried.last().length < text.size())
                break;
            if (!endsAlone(text, tried)) {
                broken = tried;
                break;
            }
        }
    }

    for (qsizetype i = 0; i < broken.size(); ++i) {
        const Line &line = broken[i];
        const bool rest = i == maxLines - 1 && line.start + line.length < text.size();
        if (rest) {
            // Takes everything from the line's start, not just its range, so that the text is too
            // long and gets its ellipsis.
            QString remaining = text.mid(line.start);
            remaining.replace(u'\n', u' ');
            lines.append(QFontMetricsF(font).elidedText(remaining, Qt::ElideRight, width));
            break;
        }
        lines.append(text.mid(line.start, line.length).trimmed());
    }
    return lines;
}
