#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QToolButton;

// A button that is only its text, in a font and a colour: no frame, no fill, a pointing cursor.
QToolButton *plainButton(const QString &text, const QFont &font, const QColor &color);
