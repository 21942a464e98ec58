#pragma once

class QApplication;
class QPalette;

// The window is always dark, whatever the desktop's theme: the Fusion style with the window's own
// control outlines (`ControlStyle`), a palette built from the shared colours, and the body text style as
// the application font.
void applyWindowLook(QApplication &application);

// The dark palette of the shared colours.
QPalette windowPalette();
