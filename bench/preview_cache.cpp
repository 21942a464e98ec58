// Reads the thumbnail of every photo of a folder through the preview caches, caching on disk under
// LUMARETH_WORKSPACE, and prints the median and 95th-percentile time from `read` to delivery:
//
//     preview_cache FOLDER [IN_FLIGHT=3]
//
// At most IN_FLIGHT reads wait at once, as many as the gallery grants. Each run starts with empty memory
// caches, so a first run over a folder fills the disk cache and a second one is served from it. Every
// disk write has ended when the program exits. Exits 2 on a usage error, or when LUMARETH_WORKSPACE is
// not set (the benchmark never writes into the user's own cache folder).

#include "CommandLine.h"
#include "StepTiming.h"
#include "imaging/PreviewCache.h"
#include "imaging/PreviewDisk.h"
#include "model/InputPhoto.h"
#include "scan/Enumerate.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

double median(const std::vector<double> &sorted)
{
    const std::size_t n = sorted.size();
    return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv); // decoding needs no display
    const CommandLine::Grammar grammar {
        .usage = QStringLiteral("preview_cache FOLDER [IN_FLIGHT=3]"), .minimum = 1, .maximum = 2
    };
    const std::optional<CommandLine::Arguments> read
        = CommandLine::parse(application.arguments().mid(1), grammar);
    const std::optional<int> inFlight
        = read ? CommandLine::number(read->positional.value(1, QStringLiteral("3")), 1) : std::nullopt;
    if (!inFlight)
        return CommandLine::usageError(grammar);
    if (!qEnvironmentVariableIsSet("LUMARETH_WORKSPACE")) {
        std::fprintf(stderr, "preview_cache: set LUMARETH_WORKSPACE to the folder to cache under\n");
        return 2;
    }

    const QDir folder(read->positional[0]);
    QList<InputPhoto> inputs;
    try {
        inputs = Intake::enumerate(QUrl::fromLocalFile(folder.absolutePath()), false);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "preview_cache: %s\n", error.what());
        return 1;
    }
    if (inputs.isEmpty()) {
        std::fprintf(stderr, "preview_cache: no photos in %s\n", qPrintable(folder.path()));
        return 1;
    }
    QList<PreviewSource> sources;
    for (const InputPhoto &input : inputs) {
        PreviewSource source;
        source.original = folder.absoluteFilePath(input.path);
        source.modified = input.modified;
        source.bytes = input.size;
        sources.append(source);
    }

    PreviewCache &cache = PreviewCache::shared();
    std::vector<double> milliseconds(std::size_t(sources.size()));
    qsizetype started = 0, answered = 0, delivered = 0;
    QElapsedTimer clock;
    clock.start();
    std::function<void()> startNext = [&] {
        const qsizetype index = started++;
        const qint64 from = clock.nsecsElapsed();
        cache.read(sources[index], PreviewSize::thumbnail, Ticket(),
            [&, index, from](std::optional<QImage> picture) {
                milliseconds[std::size_t(index)] = double(clock.nsecsElapsed() - from) / 1e6;
                delivered += picture ? 1 : 0;
                if (++answered == sources.size())
                    application.quit();
                else if (started < sources.size())
                    startNext();
            });
    };
    for (int i = 0; i < *inFlight && started < sources.size(); ++i)
        startNext();
    if (answered < sources.size())
        application.exec();
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    cache.waitForRenders(); // the last disk writes

    std::sort(milliseconds.begin(), milliseconds.end());
    std::printf("%lld thumbnails (%lld delivered), %d in flight, cached in %s\n",
        static_cast<long long>(sources.size()), static_cast<long long>(delivered), *inFlight,
        qPrintable(PreviewDisk::defaultDirectory()));
    std::printf("read to delivery: median %.2f ms, 95th percentile %.2f ms; %.2f s in all\n",
        median(milliseconds), percentile(milliseconds, 0.95), seconds);
    return 0;
}
