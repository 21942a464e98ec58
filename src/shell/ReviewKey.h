#pragma once

#include <QString>
#include <Qt>

class QKeyEvent;

// A key press read the way the review views match their keys: what the key stands for, independent of the
// modifiers (Ctrl turns the text of a press into a control character, Caps Lock into a capital), a code for
// the few keys matched by position, the exact modifiers held, and whether the press is a repeat.
//
// Ctrl stands for the command key of the keys' usual names, Alt for option and Meta for the control key.
//
// Thread contract: a plain value.
struct ReviewKey {
    // The keys matched by code; every other key has `none`.
    enum Code : int {
        none = -1,
        returnKey = 36, // Return and the keypad's Enter
        space = 49,
        escape = 53,
        left = 123,
        right = 124,
    };

    // A lower-case letter, a digit, "/", "+", "=", "-" or " "; empty for any other key.
    QString text;
    int code = none;
    // Among Shift, Ctrl, Alt and Meta only: Caps Lock, the keypad and the group switch play no part.
    Qt::KeyboardModifiers modifiers;
    bool repeat = false;

    static ReviewKey of(const QKeyEvent &event);

    // Exactly `held` among Shift, Ctrl, Alt and Meta.
    bool with(Qt::KeyboardModifiers held) const { return modifiers == held; }

    bool operator==(const ReviewKey &) const = default;
};
