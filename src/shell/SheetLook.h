#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QWidget;

// The look the window's own sheets share: drawn on `panel` with `ink` text, their texts plain.

// Fills the sheet with `panel`; its texts default to `ink`.
void paintAsSheet(QWidget &sheet);

// A label showing `text` as plain text (never rich text or links, whoever wrote it) in `font` and `color`.
QLabel *plainLabel(const QString &text, const QFont &font, const QColor &color);
