// Decodes each file given through Intake::thumbnail at one long side, one after another on this thread,
// and reports the size and time of each and the throughput of the whole run.
//
//     decode <long side> <file>...
//
// One line per file, "<path>\t<W>x<H>\t<ms> ms" or "<path>\tnone", then a summary line. Exits 0 when
// every file was attempted, 2 on a usage error.

#include "imaging/Thumbnail.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QString>

#include <cstdio>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    bool validSize = false;
    const int longSide = arguments.size() > 1 ? arguments[1].toInt(&validSize) : 0;
    if (!validSize || longSide < 1 || arguments.size() < 3) {
        std::fprintf(stderr, "usage: decode <long side> <file>...\n");
        return 2;
    }

    QElapsedTimer total;
    total.start();
    int decoded = 0;
    for (const QString &path : arguments.mid(2)) {
        QElapsedTimer timer;
        timer.start();
        const std::optional<QImage> image = Intake::thumbnail(path, longSide);
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        const QByteArray shown = path.toUtf8();
        if (image) {
            ++decoded;
            std::printf("%s\t%dx%d\t%.1f ms\n", shown.constData(), image->width(), image->height(), ms);
        } else {
            std::printf("%s\tnone\n", shown.constData());
        }
    }
    const double seconds = double(total.nsecsElapsed()) / 1e9;
    const qsizetype files = arguments.size() - 2;
    std::printf("%lld files (%d decoded) in %.2f s: %.2f photos per second\n", static_cast<long long>(files),
        decoded, seconds, double(files) / seconds);
    return 0;
}
