#pragma once

#include "model/FinderColor.h"

#include <QColor>

// The colours the whole window is drawn with: the eight of the shared look, then the roles the window
// needs beyond them. All but `edgeColor` are opaque sRGB colours; `edgeColor` is white at low opacity,
// for hairlines and the border of plain buttons.
//
// A widget names a role here, never a colour value of its own; a colour that has no role gets one.
//
// Thread contract: plain values, made on each call; any thread.
namespace Colors {

QColor canvas(); // window background; text of prominent buttons
QColor panel(); // sheets and raised panels
QColor edgeColor(); // hairline borders
QColor ink(); // primary text, the window's default foreground
QColor muted(); // secondary text, neutral states
QColor gold(); // the accent: highlights, the home glow, the prominent button's shadow, awaiting review
QColor mint(); // keep and success
QColor coral(); // exclude, failure and error
QColor photoMat(); // black around and behind photos: zoom canvases, the loupe, the overview map's plate
QColor photoMark(); // white marks laid over photos: the overview map's frame, the loupe's border

QColor warning(); // orange: a value the photographer must correct, such as rules out of range
// The outline of a checkbox, a radio button and a text field, and the ring of keyboard focus: at least
// 3:1 against every ground a control sits on (canvas, panel and the cards on them), as non-text
// contrast asks. `edgeColor` hairlines are decoration and stay faint.
QColor controlEdge();
QColor focusRing();

// The system colour of a file-manager colour label (the dark appearance's red, orange, yellow, green,
// blue, purple and gray), from one table.
QColor finderLabel(FinderColor color);

} // namespace Colors
