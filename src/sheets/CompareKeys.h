#pragma once

#include "model/FinderColor.h"
#include "model/ManualChoice.h"

#include <optional>

struct ReviewKey;

// The comparison's keys as a decision over one key press, so that the table can be read and tested apart
// from the sheet. Ctrl stands for command, Alt for option and Meta for the control key; the first row
// that applies decides.
//
// While picking a photo: Esc leaves picking (whatever is held); any other key with a modifier is not
// taken; "y" closes, unless the press is a repeat (still taken); nothing else is taken.
//
// While comparing:
// - Ctrl+Z undoes; Shift+Return swaps the kept state of the two photos;
// - Alt+0 removes the colour label of the target, Alt+1 … Alt+7 set one; any other key with Alt, and any
//   other key with a modifier, is not taken;
// - "g" and "y" close, unless the press is a repeat (still taken); "z" and "h" toggle the zoom; "l" the
//   loupe; "+" and "=" zoom in by 1.25, "-" out;
// - the left and right arrows step to the previous or next pair, or candidate;
// - "0" … "5" rate the target; "p", "x" and "u" keep, exclude or send to review the photo under review,
//   or the target outside a review.
// The target is the candidate when the right pane has the focus and a candidate is shown, else the
// reference. Esc and Return are not taken while comparing: they reach the buttons bound to them.
namespace CompareKeys {

// What of the sheet a key reads.
struct Situation {
    bool picking = false;
    bool focusRight = false;
    bool candidate = false; // a candidate is shown
    bool review = false; // the comparison reviews its reference
};

enum class Act {
    unhandled,
    ignore, // taken, nothing done: a repeated close key
    leavePicking,
    close,
    undo,
    replace,
    setColor, // `color` on `photo`, none removing the label
    toggleZoom,
    toggleLoupe,
    zoomIn,
    zoomOut,
    step, // `step`: -1 or +1
    rate, // `rating` on `photo`
    choose, // `choice` on `photo`
};

// Which of the two photos shown an action is for.
enum class Photo { reference, candidate };

struct Action {
    Act act = Act::unhandled;
    Photo photo = Photo::reference;
    std::optional<FinderColor> color;
    int rating = 0;
    int step = 0;
    ManualChoice choice = ManualChoice::keep;

    bool handled() const { return act != Act::unhandled; }
    bool operator==(const Action &) const = default;
};

Action action(const ReviewKey &key, const Situation &situation);

} // namespace CompareKeys
