// Time to load the face-landmark model, as the first landmark request of a process meets it, by our own
// reader or by dlib's stream deserialisation (the reference it replaced), and the check that both give
// the same points for one face.
//
//   landmark_model [--reader fast|dlib|both] [MODEL]
//
// A process loads a model once, so each reader is timed on its first request (load plus one face's
// points, which takes well under a millisecond); run the program several times, alternating the readers,
// for a figure on a shared machine.
#include "CommandLine.h"
#include "platform/vision/FaceLandmarkDetector.h"

#include <QElapsedTimer>
#include <QImage>

#include <cstdio>

int main(int argc, char **argv)
{
    QStringList words;
    for (int i = 1; i < argc; ++i)
        words << QString::fromLocal8Bit(argv[i]);
    const CommandLine::Grammar grammar {
        .usage = QStringLiteral("landmark_model [--reader fast|dlib|both] [MODEL]"),
        .options = { QStringLiteral("--reader") },
        .maximum = 1,
    };
    const std::optional<CommandLine::Arguments> read = CommandLine::parse(words, grammar);
    const QString which = read ? read->value(QStringLiteral("--reader"), QStringLiteral("both")) : QString();
    if (!read
        || !QStringList { QStringLiteral("fast"), QStringLiteral("dlib"), QStringLiteral("both") }.contains(
            which))
        return CommandLine::usageError(grammar);
    const QString model = read->positional.isEmpty() ? QString::fromLatin1(FaceLandmarks::defaultModelPath)
                                                     : read->positional.first();

    QImage image(400, 400, QImage::Format_Grayscale8);
    image.fill(128);
    const QRectF box(100, 100, 200, 200);
    std::optional<QList<QPointF>> points[2];
    const struct {
        const char *name;
        FaceLandmarks::ModelReader reader;
    } readers[]
        = { { "fast", FaceLandmarks::ModelReader::fast }, { "dlib", FaceLandmarks::ModelReader::dlib } };
    for (int i = 0; i < 2; ++i) {
        if (which != QLatin1String("both") && which != QLatin1String(readers[i].name))
            continue;
        QElapsedTimer timer;
        timer.start();
        points[i] = FaceLandmarks::facePoints(image, box, readers[i].reader, model);
        std::printf("%s reader: %.1f ms to load the model and read one face\n", readers[i].name,
            double(timer.nsecsElapsed()) / 1e6);
        if (!points[i]) {
            std::fprintf(stderr, "the model at %s cannot be loaded\n", qPrintable(model));
            return 1;
        }
    }
    if (points[0] && points[1] && points[0] != points[1]) {
        std::fprintf(stderr, "the readers give different points\n");
        return 1;
    }
    return 0;
}
