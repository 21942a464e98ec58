#pragma once

#include <QStringList>

class QWidget;

// What a page gets wrong for assistive technology and the keyboard, one line per fault, empty when
// nothing: a control (button, field, list, table or one of its cells) without an accessible name, and a
// Tab step that goes back against reading order (up the page, or leftwards along one line). Looks at the
// visible controls of the shown page only.
QStringList accessibilityFaults(QWidget *page);
