#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// `text` broken into lines at most `width` logical pixels wide, at most `maxLines` of them; when text
// remains, the last line ends in an ellipsis. No line for an empty text.
//
// Thread contract: main thread (text layout).
QStringList wrappedLines(const QString &text, const QFont &font, double width, int maxLines);
