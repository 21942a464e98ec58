#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// `text` broken into lines at most `width` logical pixels wide, at most `maxLines` of them; when text
// remains, the last line ends in an ellipsis. No line for an empty text.
//
// A wrapped text never ends in a lone letter on a line of its own ("…扫大合影略" / "慢）"): the line
// before it gives up its last letters until the last line holds at least two (punctuation and spaces
// do not count), as long as the text keeps its number of lines.
//
// Thread contract: main thread (text layout).
QStringList wrappedLines(const QString &text, const QFont &font, double width, int maxLines);
