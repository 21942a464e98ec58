// window-grab TITLE OUT.png [SECONDS]: waits for the top-level window titled TITLE on $DISPLAY (10 s by
// default), lets it settle for half a second and saves what the screen shows of it as OUT.png.
#include "X11Window.h"

#include <QGuiApplication>
#include <QThread>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fputs("usage: window-grab TITLE OUT.png [SECONDS]\n", stderr);
        return 2;
    }
    X11Display display;
    if (!display.connected()) {
        std::fputs("window-grab: no X server\n", stderr);
        return 1;
    }
    const int seconds = argc > 3 ? std::atoi(argv[3]) : 10;
    const std::optional<quint32> window = display.waitForWindow(QString::fromUtf8(argv[1]), seconds * 1000);
    if (!window) {
        std::fprintf(stderr, "window-grab: no window titled %s\n", argv[1]);
        return 1;
    }
    QThread::msleep(500);
    const QImage image = display.grab(*window);
    if (image.isNull() || !image.save(QString::fromLocal8Bit(argv[2]))) {
        std::fputs("window-grab: could not grab or save the window\n", stderr);
        return 1;
    }
    return 0;
}
