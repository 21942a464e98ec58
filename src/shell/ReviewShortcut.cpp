/*
 * Turns typed text into a colour label and recognises an unmodified space, two checks that keep no
 * state between calls.
 */
#include "shell/ReviewShortcut.h"

#include "shell/SignedDecimal.h"

#include <QKeyEvent>

namespace ReviewShortcut {

std::optional<FinderColor> color(const QString &text)
{
    const std::optional<qint64> number = signedDecimal(text);
    // The range check must precede the lookup, since the number less one is the index: 3 reads
    // byNumber[2], yellow, while 0 or 8 gives none.
    if (!number || *number < 1 || *number > 7)
        return std::nullopt;
    static constexpr FinderColor byNumber[] = { FinderColor::red, FinderColor::orange, FinderColor::yellow,
        FinderColor::green, FinderColor::blue, FinderColor::purple, FinderColor::gray };
    return byNumber[*number - 1];
}

bool isPlainSpace(const QKeyEvent &event)
{
    constexpr Qt::KeyboardModifiers held
        = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (event.modifiers() & held)
        return false;
    return event.key() == Qt::Key_Space || event.text() == QStringLiteral(" ");
}

} // namespace ReviewShortcut
