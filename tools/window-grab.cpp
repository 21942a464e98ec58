// window-grab TITLE OUT.png [SECONDS]: waits for the top-level window titled TITLE on $DISPLAY (10 s by
// default), lets it settle for half a second and saves what the screen shows of it as OUT.png.
#include "CommandLine.h"
#include "X11Window.h"

#include <QGuiApplication>
#include <QThread>

#include <cstdio>

int main(int argc, char **argv)
{
    QStringList words;
    for (int i = 1; i < argc; ++i)
        words.append(QString::fromLocal8Bit(argv[i]));
    const CommandLine::Grammar grammar {
        .usage = QStringLiteral("window-grab TITLE OUT.png [SECONDS=10]"), .minimum = 2, .maximum = 3
    };
    const std::optional<CommandLine::Arguments> read = CommandLine::parse(words, grammar);
    const std::optional<int> seconds
        = read ? CommandLine::number(read->positional.value(2, QStringLiteral("10")), 1) : std::nullopt;
    if (!seconds)
        return CommandLine::usageError(grammar);
    X11Display display;
    if (!display.connected()) {
        std::fputs("window-grab: no X server\n", stderr);
        return 1;
    }
    const QString title = read->positional[0];
    const std::optional<quint32> window = display.waitForWindow(title, *seconds * 1000);
    if (!window) {
        std::fprintf(stderr, "window-grab: no window titled %s\n", qPrintable(title));
        return 1;
    }
    QThread::msleep(500);
    const QImage image = display.grab(*window);
    if (image.isNull() || !image.save(read->positional[1])) {
        std::fputs("window-grab: could not grab or save the window\n", stderr);
        return 1;
    }
    return 0;
}
