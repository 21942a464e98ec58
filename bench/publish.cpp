// Times a publish run: the pictures of each FOLDER and FILE added as the Publish Studio adds dropped
// ones (a folder's pictures, a regular file with a picture's extension) through the pipeline onto one
// target, into DIR or else a temporary folder of its own that is removed afterwards.
//
//     publish FOLDER|FILE ... [--target xhs34] [--fit fill|fit|blur] [--text | --logo FILE] [--output DIR]
//     publish --studio FOLDER [--runs 9]
//
// --text adds the default text watermark, --logo a logo watermark of the default size and place. Prints
// the sources and outputs per second over the whole run, the medians of the three steps of one output
// (decode of a source, render of one target, JPEG encoding and the write of the file), the run's notes
// (a logo left out) and the process's peak resident memory. Exits 2 on a usage error and 1 when an output
// fails, with the failures.
//
// --studio times the studio's model instead (publish_studio.cpp): adding 2,000 pictures, and a change
// of the settings until its new live preview of FOLDER's first picture has arrived.

#include "CommandLine.h"
#include "PublishStudioBench.h"
#include "model/NaturalOrder.h"
#include "publish/PublishEngine.h"
#include "publish/PublishPipeline.h"
#include "publish/PublishStudioModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <optional>
#include <utility>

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

// When the worker's last render ended, until the progress call that follows on the same thread closes
// the encoding and the write of that output. None for a progress call that follows no render: that of a
// source that could not be read, or of a render that failed.
thread_local std::optional<Clock::time_point> renderEnded;

} // namespace

int main(int argc, char **argv)
{
    // No display is needed: text is drawn into bitmaps, and the studio's list paints offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const CommandLine::Grammar grammar { .usage
        = QStringLiteral("publish FOLDER|FILE ... [--target xhs34] "
                         "[--fit fill|fit|blur] [--text | --logo FILE] "
                         "[--output DIR] | publish --studio FOLDER "
                         "[--runs 9]"),
        .flags = { QStringLiteral("--text"), QStringLiteral("--studio") },
        .options = { QStringLiteral("--target"), QStringLiteral("--fit"), QStringLiteral("--runs"),
            QStringLiteral("--logo"), QStringLiteral("--output") },
        .minimum = 1 };
    const std::optional<CommandLine::Arguments> read
        = CommandLine::parse(application.arguments().mid(1), grammar);
    if (!read || (read->has(QStringLiteral("--text")) && read->given(QStringLiteral("--logo"))))
        return CommandLine::usageError(grammar);
    const QString folder = read->positional.first();
    if (read->has(QStringLiteral("--studio"))) {
        if (read->positional.size() > 1)
            return CommandLine::usageError(grammar);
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
    if (read->given(QStringLiteral("--logo"))) {
        settings.watermark.kind = WatermarkConfig::Kind::image;
        settings.watermark.imagePath = read->value(QStringLiteral("--logo"));
    }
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
    QList<QUrl> added;
    for (const QString &location : read->positional)
        added.append(QUrl::fromLocalFile(location));
    // In the studio's order of its list.
    QList<PublishSource> sources = PublishStudioModel::sourcesOf(added);
    std::stable_sort(sources.begin(), sources.end(),
        [](const PublishSource &a, const PublishSource &b) { return naturalLess(a.path, b.path); });
    QTemporaryDir temporary;
    const QString output = read->value(QStringLiteral("--output"), temporary.path());
    if (sources.isEmpty() || output.isEmpty()) {
        std::fprintf(
            stderr, "no pictures in %s, or no output folder\n", qPrintable(read->positional.join(u' ')));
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
        steps.add(steps.render, milliseconds(*renderEnded - start));
        return rendered;
    };
    const auto progress = [&](int, int) {
        if (renderEnded)
            steps.add(steps.write, milliseconds(Clock::now() - *std::exchange(renderEnded, std::nullopt)));
    };

    QElapsedTimer timer;
    timer.start();
    const PublishSummary summary = PublishPipeline::run(
        sources, settings, QStringLiteral("bench"), QUrl::fromLocalFile(output), progress, services);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    for (const QString &failure : summary.failures)
        std::fprintf(stderr, "%s\n", qPrintable(failure));
    for (const QString &note : summary.notes)
        std::printf("%s\n", qPrintable(note));

    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("%s %s%s: %lld sources, %lld outputs in %.2f s: %.2f images per second\n",
        qPrintable(rawValue(*settings.targets.begin())), qPrintable(rawValue(settings.fit)),
        settings.watermark.kind == WatermarkConfig::Kind::text        ? " + text"
            : settings.watermark.kind == WatermarkConfig::Kind::image ? " + logo"
                                                                      : "",
        (long long)sources.size(), (long long)summary.results.size(), seconds,
        double(sources.size()) / seconds);
    std::printf("median decode %.1f ms, render %.1f ms, write %.1f ms; peak memory %.0f MB\n",
        median(steps.decode), median(steps.render), median(steps.write), double(usage.ru_maxrss) / 1024);
    return summary.failures.isEmpty() ? 0 : 1;
}
