/*
 * Checks how ReviewKey::of reduces a key press to a text, a code for a few named keys, the held
 * modifiers and the repeat flag. Each row builds a QKeyEvent by hand, converts it and compares
 * every field.
 */
#include "shell/ReviewKey.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

TEST(ReviewKeyTest, TheKeyIsReadFromWhatItStandsForNotWhatItTypes)
{
    // Two values called none meet in the table: this one means no modifiers, while ReviewKey::none
    // means that the key has no code.
    constexpr Qt::KeyboardModifiers none = Qt::NoModifier;
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        const char *typed; // what the press types: Ctrl makes control characters, Caps Lock capitals
        bool repeat;
        // Lower case whatever was typed, and empty for keys without a text here, even if they type
        // something, as the exclamation mark does.
        const char *text;
        // Return and the keypad's Enter share one code. Space has both a text and a code, the up
        // arrow neither.
        int code;
        // Keypad and group-switch flags are dropped: Shift with Keypad leaves Shift, Alt with
        // GroupSwitch leaves Alt.
        Qt::KeyboardModifiers held;
    } cases[] = {
        { Qt::Key_P, none, "p", false, "p", ReviewKey::none, none },
        { Qt::Key_F, none, "F", false, "f", ReviewKey::none, none }, // Caps Lock
        { Qt::Key_A, Qt::ControlModifier, "\x01", false, "a", ReviewKey::none, Qt::ControlModifier },
        { Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier, "\x05", false, "e", ReviewKey::none,
            Qt::ControlModifier | Qt::ShiftModifier },
        { Qt::Key_3, Qt::KeypadModifier, "3", false, "3", ReviewKey::none, none },
        { Qt::Key_0, Qt::AltModifier | Qt::GroupSwitchModifier, "", false, "0", ReviewKey::none,
            Qt::AltModifier },
        { Qt::Key_Slash, Qt::ControlModifier, "/", false, "/", ReviewKey::none, Qt::ControlModifier },
        { Qt::Key_Plus, Qt::ShiftModifier, "+", false, "+", ReviewKey::none, Qt::ShiftModifier },
        { Qt::Key_Equal, none, "=", false, "=", ReviewKey::none, none },
        { Qt::Key_Minus, none, "-", false, "-", ReviewKey::none, none },
        { Qt::Key_Exclam, Qt::ShiftModifier, "!", false, "", ReviewKey::none, Qt::ShiftModifier },
        { Qt::Key_Space, none, " ", true, " ", ReviewKey::space, none },
        { Qt::Key_Return, none, "\r", true, "", ReviewKey::returnKey, none },
        { Qt::Key_Enter, Qt::KeypadModifier, "\r", false, "", ReviewKey::returnKey, none },
        { Qt::Key_Escape, none, "\x1b", false, "", ReviewKey::escape, none },
        { Qt::Key_Left, Qt::ShiftModifier | Qt::KeypadModifier, "", false, "", ReviewKey::left,
            Qt::ShiftModifier },
        { Qt::Key_Right, Qt::MetaModifier, "", false, "", ReviewKey::right, Qt::MetaModifier },
        { Qt::Key_Up, none, "", false, "", ReviewKey::none, none },
        { Qt::Key_Adiaeresis, none, "ä", false, "", ReviewKey::none, none },
    };
    for (const auto &c : cases) {
        // The typed text may disagree with the key on purpose: Key_A typing "\x01" must still give
        // "a".
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, QString::fromUtf8(c.typed), c.repeat);
        const ReviewKey key = ReviewKey::of(event);
        EXPECT_EQ(key.text, QString::fromUtf8(c.text)) << c.key;
        EXPECT_EQ(key.code, c.code) << c.key;
        EXPECT_EQ(key.modifiers, c.held) << c.key;
        // A key must match the very modifiers it reports.
        EXPECT_TRUE(key.with(c.held)) << c.key;
        EXPECT_EQ(key.repeat, c.repeat) << c.key;
    }
}

} // namespace
