#pragma once

#include <QColor>
#include <QString>

// The colours the whole window is drawn with. All but `edgeColor` are opaque sRGB colours; `edgeColor` is
// white at low opacity, for hairlines and the border of plain buttons.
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

} // namespace Colors

// The colour as a style-sheet value, "rgba(r, g, b, a)", for the views styled by a sheet.
QString cssColor(const QColor &color);
