/*
 * Switches full screen by flipping that one bit of the window state.
 */
#include "shell/FullScreen.h"

#include <QWidget>

void toggleFullScreen(QWidget &window)
{
    window.setWindowState(window.windowState() ^ Qt::WindowFullScreen);
}
