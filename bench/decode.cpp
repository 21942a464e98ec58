// Decodes each file given through Intake::thumbnail at one long side, one after another on this thread,
// and reports the size and time of each and the throughput of the whole run.
//
//     decode <long side> <file>...
//
// One line per file, "<path>\t<W>x<H>\t<ms> ms" or "<path>\tnone", then a summary line. Exits 0 when
// every file was attempted, 2 on a usage error.

#include "CommandLine.h"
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
    const CommandLine::Grammar grammar { .usage = QStringLiteral("decode LONG_SIDE FILE..."), .minimum = 2 };
    const std::optional<CommandLine::Arguments> read
        = CommandLine::parse(application.arguments().mid(1), grammar);
    const std::optional<int> longSide = read ? CommandLine::number(read->positional[0], 1) : std::nullopt;
    if (!longSide)
        return CommandLine::usageError(grammar);
    const QStringList files = read->positional.mid(1);

    QElapsedTimer total;
    total.start();
    int decoded = 0;
    for (const QString &path : files) {
        QElapsedTimer timer;
        timer.start();
        const std::optional<QImage> image = Intake::thumbnail(path, *longSide);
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
    std::printf("%lld files (%d decoded) in %.2f s: %.2f photos per second\n",
        static_cast<long long>(files.size()), decoded, seconds, double(files.size()) / seconds);
    return 0;
}
