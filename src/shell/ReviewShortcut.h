#pragma once

#include "model/FinderColor.h"

#include <QString>

#include <optional>

class QKeyEvent;

// Two small key readings shared by the views that take review keys.
namespace ReviewShortcut {

// The colour label a typed key stands for: the text read as a whole decimal number (see `signedDecimal`),
// 1 to 7 giving red, orange, yellow, green, blue, purple, gray; anything else none.
std::optional<FinderColor> color(const QString &text);

// A press of the space bar with none of Shift, Ctrl, Alt or Meta held. Caps Lock and the keypad flag are
// no modifiers here; a key whose text is one space counts whatever its key code.
bool isPlainSpace(const QKeyEvent &event);

} // namespace ReviewShortcut
