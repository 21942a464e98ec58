// Time per 1280-pixel photo of the object request from one calling thread (the network's input side is
// Objects::inputSide), and the labels each photo gets.
//
//   objects [--repeat N] [image or folder ...]
//
// Without images it runs on tests/fixtures/vision; a folder stands for its JPEG and PNG files. Each image
// is first reduced to a long side of 1280 px, as the scan preview is. The time per photo is the fastest of
// N runs (the machine is shared; the fastest run is the one least disturbed) and the mean; each run gets
// a fresh copy of the picture, so that the thread's remembered answer is not what is timed.
#include "platform/vision/Objects.h"
#include "CommandLine.h"
#include "PreviewPhotos.h"
#include "platform/vision/ObjectLabels.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char **argv)
{
    QStringList words;
    for (int i = 1; i < argc; ++i)
        words << QString::fromLocal8Bit(argv[i]);
    const CommandLine::Grammar grammar {
        .usage = QStringLiteral("objects [--repeat N] [PHOTO or FOLDER...]"),
        .options = { QStringLiteral("--repeat") },
    };
    const std::optional<CommandLine::Arguments> read = CommandLine::parse(words, grammar);
    const std::optional<int> repeat = read
        ? CommandLine::number(read->value(QStringLiteral("--repeat"), QStringLiteral("5")), 1)
        : std::nullopt;
    if (!repeat)
        return CommandLine::usageError(grammar);
    QStringList paths = read->positional;
    if (paths.isEmpty())
        paths << QStringLiteral(SV_FIXTURES_DIR "/vision");
    const QStringList images = photoFiles(paths);
    if (const auto problem = Objects::checkModel()) {
        std::fprintf(stderr, "%s\n", qPrintable(*problem));
        return 1;
    }

    double totalMs = 0;
    int photos = 0;
    for (const QString &path : std::as_const(images)) {
        const QImage image = previewOf(path);
        if (image.isNull()) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
            continue;
        }
        auto found = Objects::detect(image.copy()); // warm-up: this thread's network
        double fastest = 0, sum = 0;
        for (int r = 0; r < *repeat; ++r) {
            const QImage fresh = image.copy();
            QElapsedTimer timer;
            timer.start();
            found = Objects::detect(fresh);
            const double ms = double(timer.nsecsElapsed()) / 1e6;
            fastest = r == 0 ? ms : std::min(fastest, ms);
            sum += ms;
        }
        totalMs += fastest;
        ++photos;
        QStringList labels;
        for (const ClassificationObservation &l :
            ObjectLabels::classification(found.value_or(std::vector<ObjectDetection> {})))
            labels << QStringLiteral("%1 %2").arg(l.identifier).arg(l.confidence, 0, 'f', 2);
        std::printf("%-32s %4dx%-4d %7.1f ms (mean %6.1f)  %s\n", qPrintable(QFileInfo(path).fileName()),
            image.width(), image.height(), fastest, sum / *repeat,
            found ? qPrintable(labels.join(QStringLiteral(", "))) : "request failed");
    }
    if (photos > 0)
        std::printf("%d photos, input %d px: %.1f ms per photo (fastest runs, one calling thread)\n", photos,
            Objects::inputSide, totalMs / photos);
    return 0;
}
