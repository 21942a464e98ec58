#pragma once

// The zoom view's figures of bench/zoom, over a real project: see zoom_view.cpp.

#include <QString>

// Whether this process is the child that bench/zoom starts to time a fresh opening.
bool isZoomOpenChild();
// The child's work: opens the zoom view on the project named in its environment and says "painted" once
// the photo is painted. Returns the exit code.
int zoomOpenChild();

// Scans `folder` into a temporary data root of its own and prints the zoom view's figures; returns the exit
// code (1 when the folder holds fewer than three readable photos).
int zoomViewFigures(const QString &folder);
