#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;

// A one-line label that shows its text as written (never as rich text), in a font and a colour. A text
// that wraps is a `LinesLabel`.
QLabel *plainLabel(const QString &text, const QFont &font, const QColor &color);
