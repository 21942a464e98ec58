#pragma once

#include <QString>

// A text from outside the program (a file name, a line of the rules note) as the text of a `QAction` or
// a button, so that it shows as written: every "&" is doubled, so that none marks a mnemonic (nor hides
// itself), and a tab becomes a space, so that none opens a menu's shortcut column.
//
// Thread contract: pure.
QString literalActionText(const QString &text);
