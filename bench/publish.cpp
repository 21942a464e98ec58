// Times a publish run: every picture under FOLDER (as the Publish Studio lists a folder) through the
// pipeline onto one target, into a temporary folder of its own that is removed afterwards.
//
//     publish FOLDER [--target xhs34] [--fit fill|fit|blur] [--text]
//     publish --studio FOLDER [--runs 9]
//
// --text adds the default text watermark. Prints the sources and outputs per second over the whole run,
// the medians of the three steps of one output (decode of a source, render of one target, JPEG encoding
// and the write of the file), and the process's peak resident memory. Exits 2 on a usage error and 1 when
// an output fails, with the failures.
//
// --studio times the studio's model instead (publish_studio.cpp): adding 2,000 pictures, and a change
// of the settings until its new live preview of FOLDER's first picture has arrived.

#include "CommandLine.h"
#include "PublishStudioBench.h"
#include "publish/PublishEngine.h"
#include "publish/PublishPipeline.h"

#include <QApplication>
#include <QElapsedTimer>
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
    // No display is needed: text is drawn into bitmaps, and the studio's list paints offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const CommandLine::Grammar grammar { .usage = QStringLiteral("publish FOLDER [--target xhs34] [--fit "
                                                                 "fill|fit|blur] [--text] | publish --studio "
                                                                 "FOLDER [--runs 9]"),
        .flags = { QStringLiteral("--text"), QStringLiteral("--studio") },
        .options = { QStringLiteral("--target"), QStringLiteral("--fit"), QStringLiteral("--runs") },
        .minimum = 1,
        .maximum = 1 };
    const std::optional<CommandLine::Arguments> read
        = CommandLine::parse(application.arguments().mid(1), grammar);
    if (!read)
        return CommandLine::usageError(grammar);
    const QString folder = read->positional.first();
    if (read->has(QStringLiteral("--studio"))) {
        const std::optional<int> runs
            = CommandLine::number(read->value(QStringLiteral("--runs"), QStringLiteral("9")), 1);
        if (!runs)
            return CommandLine::usageError(grammar);
        return benchStudio(folder, *runs);
    }

    PublishSettings settings;
    settings.targets = { PublishTarget::xhs34 };
    settings.fit = PublishFit::fill;
    if (read->has(QStringLiteral("--text")))
        settings.watermark.kind = WatermarkConfig::Kind::text;
    if (read->given(QStringLiteral("--target"))) {
        const std::optional<PublishTarget> target
            = fromRawValue<PublishTarget>(read->value(QStringLiteral("--target")));
        if (!target)
            return CommandLine::usageError(grammar);
        settings.targets = { *target };
    }
    if (read->given(QStringLiteral("--fit"))) {
        const std::optional<PublishFit> fit = fromRawValue<PublishFit>(read->value(QStringLiteral("--fit")));
        if (!fit)
            return CommandLine::usageError(grammar);
        settings.fit = *fit;
    }
    const QList<PublishSource> sources = PublishPipeline::collect(QUrl::fromLocalFile(folder));
    QTemporaryDir output;
    if (sources.isEmpty() || !output.isValid()) {
        std::fprintf(stderr, "no pictures in %s, or no temporary folder\n", qPrintable(folder));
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
