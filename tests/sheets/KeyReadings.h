#pragma once

#include "shell/ReviewKey.h"

// Key presses as the review views read them, for the tables of their keys. Ctrl stands for command, Alt
// for option and Meta for the control key.
namespace KeyReadings {

inline constexpr Qt::KeyboardModifiers none = Qt::NoModifier;
inline constexpr Qt::KeyboardModifiers shift = Qt::ShiftModifier;
inline constexpr Qt::KeyboardModifiers command = Qt::ControlModifier;
inline constexpr Qt::KeyboardModifiers option = Qt::AltModifier;
inline constexpr Qt::KeyboardModifiers control = Qt::MetaModifier;

inline ReviewKey key(
    const char *text, Qt::KeyboardModifiers modifiers = none, int code = ReviewKey::none, bool repeat = false)
{
    return ReviewKey {
        .text = QString::fromUtf8(text), .code = code, .modifiers = modifiers, .repeat = repeat
    };
}

} // namespace KeyReadings
