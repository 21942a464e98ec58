// Time per 1280-pixel photo of face detection plus landmarks on one thread, the faces found in each
// photo, and the recall on the small-face frames of the fixtures.
//
//   faces [--repeat N] [--verbose] [--truth boxes.json] [image or folder ...]
//
// Without images it runs on tests/fixtures/faces; a folder stands for its JPEG and PNG files. The time per
// photo is the fastest of N runs (the machine is shared; the fastest run is the one least disturbed) and
// the mean. Each image is first reduced to a long side of 1280 px, as the scan preview is. Ground truth
// for recall comes from every JSON file of tests/fixtures/faces (face boxes in the frame's pixels,
// top-left origin, by file name), or from the file given; a truth box counts as found when a detected box
// overlaps it with an intersection over union of at least 0.4.
#include "CommandLine.h"
#include "PreviewPhotos.h"
#include "platform/vision/FaceLandmarkDetector.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRectF>

#include <cstdio>

namespace {

double iou(const QRectF &a, const QRectF &b)
{
    const QRectF c = a.intersected(b);
    const double inter = c.width() * c.height();
    const double uni = a.width() * a.height() + b.width() * b.height() - inter;
    return uni > 0 ? inter / uni : 0;
}

} // namespace

int main(int argc, char **argv)
{
    QStringList words;
    for (int i = 1; i < argc; ++i)
        words << QString::fromLocal8Bit(argv[i]);
    const CommandLine::Grammar grammar {
        .usage = QStringLiteral("faces [--repeat N] [--truth TRUTH.json] [--verbose] [PHOTO or FOLDER...]"),
        .flags = { QStringLiteral("--verbose") },
        .options = { QStringLiteral("--repeat"), QStringLiteral("--truth") },
    };
    const std::optional<CommandLine::Arguments> read = CommandLine::parse(words, grammar);
    const std::optional<int> repeats = read
        ? CommandLine::number(read->value(QStringLiteral("--repeat"), QStringLiteral("5")), 1)
        : std::nullopt;
    if (!repeats)
        return CommandLine::usageError(grammar);
    const int repeat = *repeats;
    const bool verbose = read->has(QStringLiteral("--verbose"));
    const QString truthPath = read->value(QStringLiteral("--truth"));
    QStringList paths = read->positional;
    const QDir fixtures(QStringLiteral(SV_FIXTURES_DIR "/faces"));
    if (paths.isEmpty())
        paths << fixtures.path();
    const QStringList images = photoFiles(paths);
    QStringList truthFiles { truthPath };
    if (truthPath.isEmpty()) {
        truthFiles.clear();
        for (const QString &name : fixtures.entryList({ QStringLiteral("*.json") }, QDir::Files, QDir::Name))
            truthFiles << fixtures.filePath(name);
    }
    QJsonObject truth;
    for (const QString &file : std::as_const(truthFiles)) {
        QFile truthFile(file);
        if (!truthFile.open(QIODevice::ReadOnly))
            continue;
        const QJsonObject boxes = QJsonDocument::fromJson(truthFile.readAll()).object();
        for (auto it = boxes.begin(); it != boxes.end(); ++it)
            truth.insert(it.key(), it.value());
    }

    if (const auto problem = FaceLandmarks::checkModel()) {
        std::fprintf(stderr, "%s\n", qPrintable(*problem));
        return 1;
    }
    const auto detector = FaceLandmarks::makeDetector();
    int truthTotal = 0, truthFound = 0, falseFaces = 0;
    double totalMs = 0;
    int photos = 0, facesFound = 0;
    for (const QString &path : std::as_const(images)) {
        const QImage image = previewOf(path);
        // Truth boxes are in the file's own pixels; the photo is measured at its preview size.
        const double truthScale
            = image.isNull() ? 1.0 : double(image.width()) / QImageReader(path).size().width();
        if (image.isNull()) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
            continue;
        }
        auto faces = detector->detect(image); // warm-up: thread-local detector, caches
        double fastest = 0, sum = 0;
        for (int r = 0; r < repeat; ++r) {
            QElapsedTimer timer;
            timer.start();
            faces = detector->detect(image);
            const double ms = double(timer.nsecsElapsed()) / 1e6;
            fastest = r == 0 ? ms : std::min(fastest, ms);
            sum += ms;
        }
        const double ms = fastest;
        totalMs += ms;
        ++photos;
        facesFound += faces ? int(faces->size()) : 0;
        const QString name = QFileInfo(path).fileName();
        std::printf("%-32s %4dx%-4d %7.1f ms (mean %6.1f)  %2lld faces", qPrintable(name), image.width(),
            image.height(), ms, sum / repeat, faces ? (long long)faces->size() : -1LL);
        QList<QRectF> found;
        for (const auto &f : faces.value_or(QList<FaceLandmarkObservation> {}))
            found << QRectF(f.x * image.width(), (1 - f.y - f.h) * image.height(), f.w * image.width(),
                f.h * image.height());
        if (truth.contains(name)) {
            int hit = 0;
            const QJsonArray boxes = truth.value(name).toArray();
            QList<bool> used(found.size(), false);
            for (const QJsonValue &v : boxes) {
                const QJsonArray b = v.toArray();
                const QRectF t(b[0].toDouble() * truthScale, b[1].toDouble() * truthScale,
                    b[2].toDouble() * truthScale, b[3].toDouble() * truthScale);
                for (int i = 0; i < found.size(); ++i) {
                    if (!used[i] && iou(t, found[i]) >= 0.4) {
                        used[i] = true;
                        ++hit;
                        break;
                    }
                }
            }
            const int extra = int(std::count(used.begin(), used.end(), false));
            truthTotal += int(boxes.size());
            truthFound += hit;
            falseFaces += extra;
            std::printf("  recall %d/%lld, %d false", hit, (long long)boxes.size(), extra);
        }
        std::printf("\n");
        if (verbose && faces) {
            for (const auto &f : *faces) {
                std::printf("    box %.0f,%.0f %.0fx%.0f conf %.2f yaw %+.2f pitch %+.2f\n",
                    f.x * image.width(), (1 - f.y - f.h) * image.height(), f.w * image.width(),
                    f.h * image.height(), double(f.confidence), f.yaw.value_or(NAN), f.pitch.value_or(NAN));
                if (!f.landmarks)
                    continue;
                // Contours back in image pixels (top-left origin), for fixture makers.
                for (const auto &eye : { f.landmarks->leftEye, f.landmarks->rightEye }) {
                    std::printf("      eye");
                    for (const QPointF &p : eye.value_or(QList<QPointF> {}))
                        std::printf(" (%.0f, %.0f)", (f.x + p.x() * f.w) * image.width(),
                            (1 - f.y - f.h + (1 - p.y()) * f.h) * image.height());
                    std::printf("\n");
                }
            }
        }
    }
    if (photos > 0)
        std::printf(
            "%.1f ms per photo on average over %d photos (fastest runs, one thread), %d faces found\n",
            totalMs / photos, photos, facesFound);
    if (truthTotal > 0)
        std::printf("small-face recall %d/%d (%.1f %%), %d false faces\n", truthFound, truthTotal,
            100.0 * truthFound / truthTotal, falseFaces);
    return 0;
}
