#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

// Where the window stands on its screen, as rectangles of its whole frame: the content grown by the
// `margins` the window system draws around it (its title bar included). `available` is the screen's
// available area, without the desktop's panels.
namespace WindowFrame {

// The frame of a window opening at `wanted` (its content's size): that size where the whole frame fits
// `available`, else the largest that does on each axis, never below `minimum`; centred in `available`,
// or from its top or left edge on an axis where even `minimum` does not fit, so that the title bar stays
// on the screen.
QRect opening(const QRect &available, const QMargins &margins, const QSize &wanted, const QSize &minimum);

// A window's frame `frame`, which holds content at least `minimum`, brought onto `available`: while its
// size fits, kept or moved only as far as it must to lie inside; else shrunk and centred as `opening` does.
QRect within(const QRect &available, const QMargins &margins, const QRect &frame, const QSize &minimum);

// What the window system draws around `window`, as it reports it: nothing until it has shown the window
// (on X11 the frame is known only once the window manager has put it around the window).
QMargins margins(const QWidget &window);

} // namespace WindowFrame
