/*
 * Maps one key press and a snapshot of the sheet to an action value, changing nothing itself. The
 * first matching test returns, so their order matters: picking a photo is settled first, then the
 * modifier combinations, then the plain keys. A default action means that the key was not taken.
 */
#include "sheets/CompareKeys.h"

#include "shell/ReviewKey.h"
#include "shell/ReviewShortcut.h"
#include "shell/SignedDecimal.h"

namespace CompareKeys {

namespace {

constexpr Qt::KeyboardModifiers none = Qt::NoModifier;
constexpr Qt::KeyboardModifiers shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers command = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers option = Qt::AltModifier;

Action act(Act what, Photo photo = Photo::reference)
{
    return Action { .act = what, .photo = photo };
}

// A close key: taken once, its repeats swallowed.
Action close(const ReviewKey &key)
{
    // An ignored key still counts as handled, so a held key does not travel on to other handlers.
    return act(key.repeat ? Act::ignore : Act::close);
}

Action picking(const ReviewKey &key)
{
    if (key.code == ReviewKey::escape)
        return act(Act::leavePicking);
    if (!key.with(none))
        return {};
    if (key.text == u"y")
        return close(key);
    return {};
}

} // namespace

Action action(const ReviewKey &key, const Situation &situation)
{
    if (situation.picking)
        return picking(key);
    const QString &text = key.text;
    if (key.with(command) && text == u"z")
        return act(Act::undo);
    if (key.with(shift) && key.code == ReviewKey::returnKey)
        return act(Act::replace);
    const Photo target = situation.focusRight && situation.candidate ? Photo::candidate : Photo::reference;
    // Zero is dealt with before the colour lookup because an unset colour in this action means
    // removal, while an empty lookup result below means that the key is not taken.
    if (key.with(option) && text == u"0")
        return act(Act::setColor, target);
    if (key.with(option)) {
        const std::optional<FinderColor> color = ReviewShortcut::color(text);
        if (!color)
            return {};
        Action set = act(Act::setColor, target);
        set.color = color;
        return set;
    }
    if (!key.with(none))
        return {};
    if (text == u"g" || text == u"y")
        return close(key);
    if (text == u"z" || text == u"h")
        return act(Act::toggleZoom);
    if (text == u"l")
        return act(Act::toggleLoupe);
    if (text == u"+" || text == u"=")
        return act(Act::zoomIn);
    if (text == u"-")
        return act(Act::zoomOut);
    if (key.code == ReviewKey::left || key.code == ReviewKey::right) {
        Action step = act(Act::step);
        step.step = key.code == ReviewKey::left ? -1 : +1;
        return step;
    }
    // The range test also makes the cast to int lossless. A 7 fails it, matches no later key and
    // is left unhandled.
    if (const std::optional<qint64> rating = signedDecimal(text); rating && *rating >= 0 && *rating <= 5) {
        Action rate = act(Act::rate, target);
        rate.rating = int(*rating);
        return rate;
    }
    // During a review the choice goes to the reference even when the right pane has the focus,
    // while ratings and colours still follow the focus. With focus on a shown candidate, "5" rates
    // the candidate but "x" excludes the reference.
    const Photo decided = situation.review ? Photo::reference : target;
    if (text == u"p" || text == u"x" || text == u"u") {
        Action choose = act(Act::choose, decided);
        choose.choice = text == u"p" ? ManualChoice::keep
            : text == u"x"           ? ManualChoice::exclude
                                     : ManualChoice::review;
        return choose;
    }
    return {};
}

} // namespace CompareKeys
