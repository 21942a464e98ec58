/*
 * Runs a table of key presses through CompareKeys::action and compares each result with one
 * expected Action. A row pairs a key reading with a Situation, which says whether a photo is being
 * picked, which side has the focus, whether there is a candidate and whether this is a review.
 * Small builders make the expected actions, and an empty Action stands for a key that is not
 * taken. That differs from Act::ignore, which is expected when a closing key is held down.
 */
#include "sheets/CompareKeys.h"
#include "shell/ReviewKey.h"

#include "KeyReadings.h"

#include <gtest/gtest.h>

namespace {

using CompareKeys::Act;
using CompareKeys::Action;
using CompareKeys::Photo;
using CompareKeys::Situation;

using namespace KeyReadings;

// The photo defaults to the reference, so actions aimed at no photo, such as undo or close, are
// expected to carry the reference as well.
Action act(Act what, Photo photo = Photo::reference)
{
    return Action { .act = what, .photo = photo };
}

// An empty value is itself a meaningful expectation: alt-0 must produce setColor with no colour,
// which clears the label, while alt-8 must produce no action.
Action color(Photo photo, std::optional<FinderColor> value)
{
    return Action { .act = Act::setColor, .photo = photo, .color = value };
}

// A rating of 0 clears the stars and is a real action. The keys end at 5, so the table expects
// nothing for 6.
Action rate(Photo photo, int rating)
{
    return Action { .act = Act::rate, .photo = photo, .rating = rating };
}

Action step(int by)
{
    return Action { .act = Act::step, .step = by };
}

Action choose(Photo photo, ManualChoice choice)
{
    return Action { .act = Act::choose, .photo = photo, .choice = choice };
}

// The focus is on the right here too, so the rows that expect nothing for g, p or alt-3 show that
// picking overrides what these keys do in a comparison.
constexpr Situation picking { .picking = true, .focusRight = true };
// An ordinary comparison with the focus on the candidate; on the reference; a review focused right.
constexpr Situation right { .focusRight = true, .candidate = true };
constexpr Situation left { .focusRight = false, .candidate = true };
// The two targets part ways in a review: with the focus on the right, x is expected to act on the
// reference, while 3 still rates the candidate.
constexpr Situation reviewRight { .focusRight = true, .candidate = true, .review = true };
// The focus stays on the right although there is no candidate, so a rating must fall back to the
// reference instead of following the focus alone.
constexpr Situation noCandidate { .focusRight = true, .candidate = false };

} // namespace

// Modifiers are weighed along with the key: a bare z toggles the zoom and with command it undoes,
// while p keeps the target only when bare and is not taken with shift, option, control or command.
TEST(CompareKeysTest, EachKeyMeetsTheFirstRowThatApplies)
{
    struct Case {
        const char *what;
        ReviewKey key;
        Situation situation;
        Action expected;
    };
    // In the row names ctrl stands for the `command` modifier and meta for `control`, so a new row
    // must follow the constant and not the label.
    const Case cases[] = {
        // Picking a photo.
        { "Esc leaves picking", key("", none, ReviewKey::escape), picking, act(Act::leavePicking) },
        { "Shift-Esc leaves picking too", key("", shift, ReviewKey::escape), picking,
            act(Act::leavePicking) },
        { "y closes the picker's sheet", key("y"), picking, act(Act::close) },
        { "a held y closes once", key("y", none, ReviewKey::none, true), picking, act(Act::ignore) },
        { "g does not close while picking", key("g"), picking, {} },
        { "alt-3 is not taken while picking", key("3", option), picking, {} },
        { "ctrl-z is not taken while picking", key("z", command), picking, {} },
        { "p is not taken while picking", key("p"), picking, {} },
        // Comparing.
        { "ctrl-z undoes", key("z", command), right, act(Act::undo) },
        { "ctrl-p is not taken", key("p", command), right, {} },
        { "shift-Return swaps", key("", shift, ReviewKey::returnKey), right, act(Act::replace) },
        { "shift-p is not taken", key("p", shift), right, {} },
        { "Return goes on to its button", key("", none, ReviewKey::returnKey), right, {} },
        { "Esc goes on to its button", key("", none, ReviewKey::escape), right, {} },
        { "alt-0 clears the candidate's label", key("0", option), right, color(Photo::candidate, {}) },
        { "alt-0 clears the reference's label", key("0", option), left, color(Photo::reference, {}) },
        { "alt-1 is red", key("1", option), right, color(Photo::candidate, FinderColor::red) },
        { "alt-7 is grey", key("7", option), left, color(Photo::reference, FinderColor::gray) },
        { "alt-8 is not taken", key("8", option), right, {} },
        { "alt-p is not taken", key("p", option), right, {} },
        { "meta-p is not taken", key("p", control), right, {} },
        { "g closes", key("g"), right, act(Act::close) },
        { "y closes", key("y"), right, act(Act::close) },
        { "a held g closes once", key("g", none, ReviewKey::none, true), right, act(Act::ignore) },
        { "z toggles the zoom", key("z"), right, act(Act::toggleZoom) },
        { "h toggles the zoom", key("h"), right, act(Act::toggleZoom) },
        { "l toggles the loupe", key("l"), right, act(Act::toggleLoupe) },
        { "+ zooms in", key("+"), right, act(Act::zoomIn) },
        { "= zooms in", key("="), right, act(Act::zoomIn) },
        { "shift-+ is not taken", key("+", shift), right, {} },
        { "- zooms out", key("-"), right, act(Act::zoomOut) },
        { "left steps back", key("", none, ReviewKey::left), right, step(-1) },
        { "right steps on", key("", none, ReviewKey::right), right, step(+1) },
        { "shift-right is not taken", key("", shift, ReviewKey::right), right, {} },
        { "3 rates the candidate in focus", key("3"), right, rate(Photo::candidate, 3) },
        { "3 rates the reference in focus", key("3"), left, rate(Photo::reference, 3) },
        { "3 rates the reference with no candidate", key("3"), noCandidate, rate(Photo::reference, 3) },
        { "0 clears the rating", key("0"), right, rate(Photo::candidate, 0) },
        { "6 is not taken", key("6"), right, {} },
        { "p keeps the target", key("p"), right, choose(Photo::candidate, ManualChoice::keep) },
        { "x excludes the target", key("x"), left, choose(Photo::reference, ManualChoice::exclude) },
        { "u sends the target to review", key("u"), right, choose(Photo::candidate, ManualChoice::review) },
        { "in a review x excludes the photo under review", key("x"), reviewRight,
            choose(Photo::reference, ManualChoice::exclude) },
        { "in a review 3 still rates the focused photo", key("3"), reviewRight, rate(Photo::candidate, 3) },
        { "an unknown key", key("q"), right, {} },
    };
    // EXPECT_EQ lets the remaining rows run after a mismatch, and the row's text tells which one
    // failed.
    for (const Case &c : cases)
        EXPECT_EQ(CompareKeys::action(c.key, c.situation), c.expected) << c.what;
}
