// Times a publish run: every picture under FOLDER (as the Publish Studio lists a folder) through the
// pipeline onto one target, into a temporary folder of its own that is removed afterwards.
//
//     publish FOLDER [--target xhs34] [--fit fill|fit|blur] [--text]
//
// --text adds the default text watermark. Prints the sources and outputs per second over the whole run,
// the medians of the three steps of one output (decode of a source, render of one target, JPEG encoding
// and the write of the file), and the process's peak resident memory. Exits 2 on a usage error and 1 when
// an output fails, with the failures.

#include "publish/PublishEngine.h"
#include "publish/PublishPipeline.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>

#include <sys/resource.h>

namespace {

using Clock = std::chrono::steady_clock;

double milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The step times of a run, collected from its workers.
struct Steps {
    std::mutex mutex;
    QList<double> decode, render, write;

    void add(QList<double> &list, double ms)
    {
        const std::lock_guard lock(mutex);
        list.append(ms);
    }
};

// When the worker's last render ended: the progress call that follows on the same thread closes the
// encoding and the write of that output.
thread_local Clock::time_point renderEnded;

} // namespace

int main(int argc, char **argv)
{
    // No display is needed: text is drawn into bitmaps.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QStringList arguments = application.arguments().mid(1);
    PublishSettings settings;
    settings.targets = { PublishTarget::xhs34 };
    settings.fit = PublishFit::fill;
    if (arguments.removeAll(QStringLiteral("--text")) > 0)
        settings.watermark.kind = WatermarkConfig::Kind::text;
    for (qsizetype i = 0; i + 1 < arguments.size();) {
        if (arguments[i] == QStringLiteral("--target") || arguments[i] == QStringLiteral("--fit")) {
            const bool target = arguments[i] == QStringLiteral("--target");
            const QString value = arguments[i + 1];
            arguments.remove(i, 2);
            if (target && fromRawValue<PublishTarget>(value))
                settings.targets = { *fromRawValue<PublishTarget>(value) };
            else if (!target && fromRawValue<PublishFit>(value))
                settings.fit = *fromRawValue<PublishFit>(value);
            else
                arguments.append(QString()); // a usage error below
        } else {
            ++i;
        }
    }
    if (arguments.size() != 1) {
        std::fprintf(stderr, "usage: publish FOLDER [--target xhs34] [--fit fill|fit|blur] [--text]\n");
        return 2;
    }
    const QList<PublishSource> sources = PublishPipeline::collect(QUrl::fromLocalFile(arguments[0]));
    QTemporaryDir output;
    if (sources.isEmpty() || !output.isValid()) {
        std::fprintf(stderr, "no pictures in %s, or no temporary folder\n", qPrintable(arguments[0]));
        return 2;
    }

    Steps steps;
    PublishPipeline::RunServices services;
    services.load = [&](const QString &path, int size) {
        const Clock::time_point start = Clock::now();
        QImage picture = PublishEngine::load(path, size);
        steps.add(steps.decode, milliseconds(Clock::now() - start));
        return picture;
    };
    services.render = [&](const QImage &picture, const PublishSpec &spec, const PublishSettings &chosen,
                          const QList<PublishFaceBox> &faces) {
        const Clock::time_point start = Clock::now();
        QImage rendered = PublishEngine::render(picture, spec, chosen, faces);
        renderEnded = Clock::now();
        steps.add(steps.render, milliseconds(renderEnded - start));
        return rendered;
    };
    const auto progress = [&](int, int) { steps.add(steps.write, milliseconds(Clock::now() - renderEnded)); };

    QElapsedTimer timer;
    timer.start();
    const PublishSummary summary = PublishPipeline::run(
        sources, settings, QStringLiteral("bench"), QUrl::fromLocalFile(output.path()), progress, services);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    for (const QString &failure : summary.failures)
        std::fprintf(stderr, "%s\n", qPrintable(failure));

    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("%s %s%s: %lld sources, %lld outputs in %.2f s: %.2f images per second\n",
        qPrintable(rawValue(*settings.targets.begin())), qPrintable(rawValue(settings.fit)),
        settings.watermark.kind == WatermarkConfig::Kind::text ? " + text" : "", (long long)sources.size(),
        (long long)summary.results.size(), seconds, double(sources.size()) / seconds);
    std::printf("median decode %.1f ms, render %.1f ms, write %.1f ms; peak memory %.0f MB\n",
        median(steps.decode), median(steps.render), median(steps.write), double(usage.ru_maxrss) / 1024);
    return summary.failures.isEmpty() ? 0 : 1;
}
