/*
 * Checks two readings of input: a text as one of seven Finder colors, and a key press as a plain
 * space. Both are tables of accepted and refused forms, run row by row with no state between them.
 */
#include "shell/ReviewShortcut.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

TEST(ReviewShortcutTest, ColorReadsOnlyAWholeNumberFromOneToSeven)
{
    // A plus sign or a leading zero is accepted, while spaces, letters and a second sign are not.
    // The values around the limits of a signed 64-bit integer must give no color instead of
    // wrapping into the range. The long zero-padded 3 is refused although "03" passes, so the
    // value alone does not decide.
    const struct {
        const char *text;
        std::optional<FinderColor> color;
    } cases[] = {
        { "1", FinderColor::red },
        { "2", FinderColor::orange },
        { "3", FinderColor::yellow },
        { "+3", FinderColor::yellow },
        { "03", FinderColor::yellow },
        { "4", FinderColor::green },
        { "5", FinderColor::blue },
        { "6", FinderColor::purple },
        { "7", FinderColor::gray },
        { "0", std::nullopt },
        { "8", std::nullopt },
        { "-1", std::nullopt },
        { " 3", std::nullopt },
        { "3 ", std::nullopt },
        { "3a", std::nullopt },
        { "", std::nullopt },
        { "+", std::nullopt },
        { "+-3", std::nullopt },
        { "٣", std::nullopt }, // a digit, but not an ASCII one
        { "9223372036854775807", std::nullopt },
        { "9223372036854775808", std::nullopt },
        { "-9223372036854775809", std::nullopt },
        { "00000000000000000000003", std::nullopt },
    };
    for (const auto &c : cases)
        EXPECT_EQ(ReviewShortcut::color(QString::fromUtf8(c.text)), c.color) << c.text;
}

TEST(ReviewShortcutTest, PlainSpaceIgnoresCapsLockAndTheKeypad)
{
    // Qt has no keyboard modifier for Caps Lock, so no row can set it. Either the space key or a
    // text of exactly one space will do, but Shift, Control, Alt or Meta rules it out.
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        const char *text;
        bool plain;
    } cases[] = {
        { Qt::Key_Space, Qt::NoModifier, " ", true },
        { Qt::Key_Space, Qt::KeypadModifier, " ", true },
        { Qt::Key_Space, Qt::NoModifier, "", true }, // the space bar, whatever it types
        { Qt::Key_Space, Qt::ShiftModifier, " ", false },
        { Qt::Key_Space, Qt::ControlModifier, " ", false },
        { Qt::Key_Space, Qt::AltModifier, " ", false },
        { Qt::Key_Space, Qt::MetaModifier, " ", false },
        { Qt::Key_unknown, Qt::NoModifier, " ", true }, // types one space, whatever its key
        { Qt::Key_A, Qt::NoModifier, "a", false },
        { Qt::Key_A, Qt::NoModifier, "  ", false },
        { Qt::Key_A, Qt::NoModifier, "", false },
    };
    for (const auto &c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, QString::fromUtf8(c.text));
        EXPECT_EQ(ReviewShortcut::isPlainSpace(event), c.plain)
            << c.key << " " << int(c.modifiers) << " '" << c.text << "'";
    }
}

} // namespace
