// The on-device look of the shooting-type recognition, on one thread: what each file votes and what it
// costs, the two costly stages in total, and the whole suggestion for the files as samples.
//
//     type_look FILE...
//
// One line per file, "<path>\t<vote or ->\t<ms> ms" for the whole look (decode at 480 px,
// classification, backdrop and faces), with "\tunreadable" after it for a file that could not be
// decoded or classified; then "decode\t<ms> ms" and "faces\t<ms> ms" (totals over the files, measured in
// a separate pass), "infer\t<ms> ms" for the files as the samples of a folder named DCIM (the names
// decide nothing there, so every file is looked at), and last the suggestion with its reason. The face
// model is loaded, and the first file looked at once, before any timing. Exits 2 on a usage error, 1
// when the face model is missing.

#include "CommandLine.h"
#include "imaging/Thumbnail.h"
#include "library/TypeRecognition.h"
#include "library/TypeRecognitionInternal.h"
#include "platform/vision/OnDeviceVision.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

namespace {

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const CommandLine::Grammar grammar { .usage = QStringLiteral("type_look FILE..."), .minimum = 1 };
    const std::optional<CommandLine::Arguments> read
        = CommandLine::parse(application.arguments().mid(1), grammar);
    if (!read)
        return CommandLine::usageError(grammar);
    const QStringList files = read->positional;
    if (const auto problem = FaceLandmarks::checkModel()) {
        std::fprintf(stderr, "%s\n", qPrintable(*problem));
        return 1;
    }
    const OnDeviceVision vision;
    // The first look builds the detector's tables and warms the allocator: start-up, not the cost of a
    // look, so the first file is looked at once untimed.
    GenreRecognition::visualType(QUrl::fromLocalFile(QFileInfo(files.first()).absoluteFilePath()), vision);
    QList<QUrl> samples;
    for (const QString &file : files) {
        const QUrl sample = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
        samples.append(sample);
        QElapsedTimer timer;
        timer.start();
        const GenreRecognition::SampleLook look = GenreRecognition::visualType(sample, vision);
        const double ms = msSince(timer);
        const QString vote = look.type ? rawValue(*look.type) : QStringLiteral("-");
        std::printf("%s\t%s\t%.1f ms%s\n", qPrintable(file), qPrintable(vote), ms,
            look.readable ? "" : "\tunreadable");
    }

    double decodeMs = 0;
    double facesMs = 0;
    for (const QUrl &sample : samples) {
        QElapsedTimer timer;
        timer.start();
        const std::optional<QImage> image
            = Intake::thumbnail(sample.toLocalFile(), GenreRecognition::lookSize);
        decodeMs += msSince(timer);
        if (!image)
            continue;
        timer.restart();
        const auto faces = vision.faceLandmarks(*image);
        facesMs += msSince(timer);
    }
    std::printf("decode\t%.1f ms\nfaces\t%.1f ms\n", decodeMs, facesMs);

    QElapsedTimer timer;
    timer.start();
    const TypeSuggestion suggestion
        = GenreRecognition::infer(QUrl::fromLocalFile(QDir::tempPath() + QStringLiteral("/DCIM/")), samples);
    std::printf("infer\t%.1f ms\n", msSince(timer));
    std::printf("suggestion\t%s\t%s\n", qPrintable(rawValue(suggestion.type)), qPrintable(suggestion.reason));
    return 0;
}
