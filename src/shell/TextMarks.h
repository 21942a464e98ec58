#pragma once

#include <QList>
#include <QString>

// The marks the interface's faces have no glyph for at text size (↩, ⚡): a fallback font would draw
// them as specks, so wherever text shows them they are painted as `Symbols`, in the text's colour.
namespace TextMarks {

// A text cut into what the face draws and the marks painted as symbols, in reading order.
struct Run {
    QString text; // the face's text, or the mark itself
    QString symbol; // for a mark, the `Symbols` name it is painted as; empty for text

    bool operator==(const Run &) const = default;
};
QList<Run> runs(const QString &text);

// Whether the text holds such a mark.
bool hasMarks(const QString &text);

} // namespace TextMarks
