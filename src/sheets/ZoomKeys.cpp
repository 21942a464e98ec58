/*
 * Turns one key press into an action by testing conditions from top to bottom and returning at the
 * first match, so the order of the tests is part of the result. Nothing is stored and nothing is
 * carried out here: the caller acts on the returned value.
 */
#include "sheets/ZoomKeys.h"

#include "shell/ReviewKey.h"
#include "shell/ReviewShortcut.h"
#include "shell/SignedDecimal.h"

namespace ZoomKeys {

namespace {

constexpr Qt::KeyboardModifiers none = Qt::NoModifier;
constexpr Qt::KeyboardModifiers shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers command = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers option = Qt::AltModifier;

Action act(Act what)
{
    return Action { .act = what };
}

} // namespace

Action action(const ReviewKey &key, bool showing)
{
    const QString &text = key.text;
    if (key.with(none) && (key.code == ReviewKey::space || text == u" "))
        return act(key.repeat ? Act::ignore : Act::close);
    if (!showing)
        return {};
    // Stands before the general option test because an empty colour in the action means removal,
    // while an empty answer from ReviewShortcut::color only means no match and falls through.
    if (key.with(option) && text == u"0")
        return Action { .act = Act::setColor };
    if (key.with(option)) {
        if (const std::optional<FinderColor> color = ReviewShortcut::color(text))
            return Action { .act = Act::setColor, .color = color };
    }
    if (key.with(shift | command) && text == u"r")
        return act(Act::rename);
    if (key.with(command) && text == u"z")
        return act(Act::undo);
    // Must come before the no-modifier gate below, or a plus typed with Shift held would be
    // dropped there.
    if (text == u"+" || (text == u"=" && key.with(shift)))
        return act(Act::zoomIn);
    if (!key.with(none))
        return {};
    if (text == u"g")
        return act(Act::close);
    if (text == u"f")
        return act(Act::fullScreen);
    if (text == u"z")
        return act(Act::toggleZoom);
    if (text == u"h")
        return act(Act::hand);
    if (text == u"l")
        return act(Act::toggleLoupe);
    if (text == u"=")
        return act(Act::zoomIn);
    if (text == u"-")
        return act(Act::zoomOut);
    if (text == u"p")
        return act(Act::keep);
    if (text == u"x")
        return act(Act::exclude);
    if (text == u"u")
        return act(Act::review);
    // A number outside the range, such as 7, falls through to the unhandled result.
    if (const std::optional<qint64> rating = signedDecimal(text); rating && *rating >= 0 && *rating <= 5)
        return Action { .act = Act::rate, .rating = int(*rating) };
    return {};
}

} // namespace ZoomKeys
