#pragma once

#include <Qt>

class QWidget;

// A hairline between parts of the window: a line one pixel across in `edgeColor`, as long as its layout
// makes it (a horizontal line across, a vertical one down).
QWidget *divider(Qt::Orientation orientation = Qt::Horizontal);
