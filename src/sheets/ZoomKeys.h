#pragma once

#include "model/FinderColor.h"

#include <optional>

struct ReviewKey;

// The zoom view's keys as a decision over one key press, so that the table can be read and tested apart
// from the view. The first row that applies decides (Ctrl stands for command, Alt for option, Meta for the
// control key):
//
// - plain space closes the view, unless the press is a repeat (still taken);
// - with no photo shown nothing else is taken;
// - Alt+0 removes the colour label, Alt+1 … Alt+7 set one; Ctrl+Shift+R renames; Ctrl+Z undoes;
// - "+" zooms in whatever is held, Shift+"=" too; any other key with a modifier is not taken;
// - "g" closes; "f" toggles full screen; "z" returns to fit above 1, else zooms to 2; "h" zooms to 2 from
//   exactly 1 (taken either way); "l" toggles the loupe; "=" and "-" zoom in and out by 1.25;
// - "p" keeps, "x" excludes and moves on, "u" sends to review, "0" … "5" rate.
//
// Arrows and Esc are not taken: they reach the buttons bound to them.
namespace ZoomKeys {

enum class Act {
    unhandled,
    ignore, // taken, nothing done: a repeated space
    close,
    setColor, // `color`, none removing the label
    rename,
    undo,
    zoomIn,
    zoomOut,
    fullScreen,
    toggleZoom,
    hand,
    toggleLoupe,
    keep,
    exclude,
    review,
    rate, // `rating`
};

struct Action {
    Act act = Act::unhandled;
    std::optional<FinderColor> color;
    int rating = 0;

    bool handled() const { return act != Act::unhandled; }
    bool operator==(const Action &) const = default;
};

// The action of `key` while a photo is shown (`showing`) or not.
Action action(const ReviewKey &key, bool showing);

} // namespace ZoomKeys
