/*
 * Reduces a Qt key event to a plain value that can be compared: two helpers each map the key code
 * through a fixed table, and `of` joins their answers with the filtered modifiers and the repeat
 * flag.
 */
#include "shell/ReviewKey.h"

#include <QKeyEvent>

namespace {

QString keyText(int key)
{
    // Qt numbers the letter keys consecutively, so Key_C lies 2 past Key_A and gives "c", whatever
    // Shift or Caps Lock did to the event's text.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return QString(QChar(u'a' + (key - Qt::Key_A)));
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return QString(QChar(u'0' + (key - Qt::Key_0)));
    switch (key) {
    case Qt::Key_Slash:
        return QStringLiteral("/");
    case Qt::Key_Plus:
        return QStringLiteral("+");
    case Qt::Key_Equal:
        return QStringLiteral("=");
    case Qt::Key_Minus:
        return QStringLiteral("-");
    case Qt::Key_Space:
        return QStringLiteral(" ");
    default:
        return {};
    }
}

int keyCode(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return ReviewKey::returnKey;
    case Qt::Key_Space:
        return ReviewKey::space;
    case Qt::Key_Escape:
        return ReviewKey::escape;
    case Qt::Key_Left:
        return ReviewKey::left;
    case Qt::Key_Right:
        return ReviewKey::right;
    default:
        return ReviewKey::none;
    }
}

} // namespace

ReviewKey ReviewKey::of(const QKeyEvent &event)
{
    // Dropping the keypad flag makes the keypad's Enter equal to Return: both give empty text,
    // code 36 and no modifiers.
    constexpr Qt::KeyboardModifiers counted
        = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    return ReviewKey { .text = keyText(event.key()),
        .code = keyCode(event.key()),
        .modifiers = event.modifiers() & counted,
        .repeat = event.isAutoRepeat() };
}
