#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;

// A label that shows its text as written (never as rich text), in a font and a colour.
QLabel *plainLabel(const QString &text, const QFont &font, const QColor &color);
