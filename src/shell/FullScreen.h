#pragma once

class QWidget;

// Puts a top-level window into full screen, or back to the state it had before (maximised stays
// maximised).
//
// Thread contract: main thread.
void toggleFullScreen(QWidget &window);
