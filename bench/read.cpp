// Times the read of one photo, step by step, on the calling thread:
//     read [repetitions] [files...]
// Without files it makes a 24-megapixel JPEG and two 24-megapixel DNGs (with and without an embedded
// preview) in a temporary folder. Prints one line per file with the median milliseconds of each step
// (decode, properties, statistics, preview write, vision inspection of a wedding job) and of the whole
// read. Run it under `taskset -c 0` to hold it to one core.

#include "CommandLine.h"
#include "TinyDng.h"

#include "analysis/FrameStatistics.h"
#include "analysis/Inspect.h"
#include "analysis/TechnicalAnalyzer.h"
#include "imaging/ImageProperties.h"
#include "platform/vision/OnDeviceVision.h"
#include "scan/AnalysisDecode.h"
#include "scan/Read.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QList>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// A 6000 x 4000 picture with smooth light and fine grain, about as hard to compress as a photograph.
QImage scene()
{
    QImage image(6000, 4000, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grain = int(random.bounded(16)) - 8;
            row[x] = qRgb(std::clamp(40 + x * 180 / 6000 + grain, 0, 255),
                std::clamp(60 + y * 150 / 4000 + grain, 0, 255), std::clamp(120 + grain, 0, 255));
        }
    }
    return image;
}

void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

QStringList makeFiles(const QTemporaryDir &dir)
{
    const QImage picture = scene();
    const QString jpeg = dir.filePath(QStringLiteral("24mp.jpg"));
    picture.save(jpeg, "JPEG", 92);

    QByteArray preview;
    {
        QBuffer buffer(&preview);
        buffer.open(QIODevice::WriteOnly);
        picture.scaled(1620, 1080, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).save(&buffer, "JPEG", 90);
    }
    const QString withPreview = dir.filePath(QStringLiteral("24mp-preview.dng"));
    write(withPreview, TinyDng::make({ picture, 1, preview }));
    const QString bare = dir.filePath(QStringLiteral("24mp-bare.dng"));
    write(bare, TinyDng::make({ picture, 1, {} }));
    return { jpeg, withPreview, bare };
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Median milliseconds of `repetitions` runs.
double timeIt(int repetitions, const std::function<void()> &step)
{
    std::vector<double> times;
    for (int i = 0; i < repetitions; ++i) {
        QElapsedTimer timer;
        timer.start();
        step();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return median(times);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const CommandLine::Grammar grammar { .usage = QStringLiteral("read [REPETITIONS=5 [FILE...]]") };
    const std::optional<CommandLine::Arguments> read = CommandLine::parse(app.arguments().mid(1), grammar);
    const std::optional<int> repeated
        = read ? CommandLine::number(read->positional.value(0, QStringLiteral("5")), 1) : std::nullopt;
    if (!repeated)
        return CommandLine::usageError(grammar);
    const int repetitions = *repeated;
    const QStringList args = read->positional.mid(1);
    QTemporaryDir dir;
    const QStringList files = args.isEmpty() ? makeFiles(dir) : args;
    const QString cache = dir.filePath(QStringLiteral("previews"));
    QDir().mkpath(cache);

    const OnDeviceVision vision;
    const Intake::ReadVision readVision { [&](const QImage &picture, ShootingType type,
                                              const ImageProperties &properties, Photo &photo) {
        Intake::inspect(picture, type, properties, photo, vision);
    } };

    std::printf("file\tMB\tdecode\tproperties\tstatistics\tpreview\tinspection\tread (ms, median of %d)\n",
        repetitions);
    for (const QString &file : files) {
        const std::optional<QImage> picture = Intake::decodeForAnalysis(file);
        if (!picture) {
            std::printf("%s\tnone\n", qPrintable(file));
            continue;
        }
        const double decode = timeIt(repetitions, [&] { Intake::decodeForAnalysis(file); });
        const double properties = timeIt(repetitions, [&] { readImageProperties(file); });
        const double statistics = timeIt(repetitions, [&] {
            const auto m = FrameStatistics::measure(FrameStatistics::raster(*picture));
            TechnicalAnalyzer::band(m.luminance);
            TechnicalAnalyzer::smear(m.luminance);
        });
        const QString previewFile = QDir(cache).filePath(QStringLiteral("0.jpg"));
        const double preview = timeIt(repetitions, [&] { Intake::writePreview(*picture, previewFile); });
        const ImageProperties metadata = readImageProperties(file).value_or(ImageProperties {});
        Photo warmUp; // the first inspection loads the models
        Intake::inspect(*picture, ShootingType::wedding, metadata, warmUp, vision);
        // The vision layer remembers its last answers per picture, so each run inspects a copy of its own
        // (made before the clock starts).
        QList<QImage> copies;
        for (int i = 0; i < repetitions; ++i)
            copies.append(picture->copy());
        qsizetype next = 0;
        const double inspection = timeIt(repetitions, [&] {
            Photo photo;
            Intake::inspect(copies[next++], ShootingType::wedding, metadata, photo, vision);
        });
        const QFileInfo info(file);
        const InputPhoto input { info.fileName(), info.size(), 0, std::nullopt };
        const double read = timeIt(repetitions,
            [&] { Intake::read(input, info.path(), cache, 1, ShootingType::wedding, false, readVision); });
        std::printf("%s\t%.1f\t%.1f\t%.1f\t%.1f\t%.1f\t%.1f\t%.1f\n", qPrintable(info.fileName()),
            info.size() / 1e6, decode, properties, statistics, preview, inspection, read);
    }
    return 0;
}
