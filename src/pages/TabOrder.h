#pragma once

class QWidget;

// Puts the Tab chain through the visible controls inside `root` into reading order: top to bottom, and
// left to right among controls that share a line, as laid out now. Side-by-side columns are read line by
// line across them, so that Tab never jumps back up the page. Hidden controls keep their places; call it
// again when the layout changes.
//
// Thread contract: main thread.
void orderTabsByReading(QWidget *root);
