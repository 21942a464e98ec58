#pragma once

#include <Qt>

class QWidget;

// A hairline between parts of the window: a line one pixel across in `edgeColor`, as long as its layout
// makes it (a horizontal line across, a vertical one down), with `margin` pixels of space on both sides
// of it (above and below a horizontal line).
QWidget *divider(Qt::Orientation orientation = Qt::Horizontal, int margin = 0);
