// Writes COUNT seeded, photo-sized (6000 x 4000) JPEGs into FOLDER for the decoding and scan benchmarks.
// Without photographs they are smooth colour gradients and waves under fine sensor-like noise, so that
// they compress like camera JPEGs ("bench-NNN.jpg"). Given PHOTO files (the committed fixture
// photographs), file i is photograph i modulo their number with real picture content (faces, texture):
// enlarged to cover 6000 x 4000, cut near its middle and given the same mild noise ("photo-NNN.jpg").
// The same seed always gives the same files. Built with every target; run by
// tools/bench-decode-vs-vips.sh, tools/bench-deliver-vs-cp.sh and tools/bench-scan-vs-decode.sh.
//
//     make-bench-jpegs FOLDER [COUNT=50] [SEED=1] [PHOTO...]

#include "CommandLine.h"
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QList>

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

struct XorShift {
    uint64_t state;
    uint32_t next()
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return uint32_t(state >> 32);
    }
};

constexpr int width = 6000, height = 4000;

int grain(uint32_t noise, int shift)
{
    return int((noise >> shift) & 15) - 8;
}

int clamped(double v)
{
    return qBound(0, int(v), 255);
}

QImage scene(uint64_t seed)
{
    XorShift random { seed * 0x9E3779B97F4A7C15ull + 1 };
    const double fx = 0.5 + (random.next() % 1000) / 400.0, fy = 0.5 + (random.next() % 1000) / 400.0;
    const double phase = (random.next() % 628) / 100.0;
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        const double wy = std::sin(fy * y * 2 * M_PI / height + phase);
        for (int x = 0; x < width; ++x) {
            const double wave = std::sin(fx * x * 2 * M_PI / width) * wy;
            const uint32_t noise = random.next();
            line[x] = qRgb(clamped(40 + 170.0 * x / width + 30 * wave + grain(noise, 0)),
                clamped(30 + 190.0 * y / height - 25 * wave + grain(noise, 4)),
                clamped(128 + 90 * wave + grain(noise, 8)));
        }
    }
    return image;
}

// The photograph enlarged to cover the frame, cut at a seeded offset in the middle half of its spare
// margin (so that a portrait keeps its face), with noise.
QImage enlarged(const QImage &photo, uint64_t seed)
{
    XorShift random { seed * 0x9E3779B97F4A7C15ull + 1 };
    const QImage covering
        = photo.convertToFormat(QImage::Format_RGB32)
              .scaled(width, height, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    const auto offset = [&](int spare) { return spare / 4 + int(random.next() % uint32_t(spare / 2 + 1)); };
    const int left = offset(covering.width() - width);
    const int top = offset(covering.height() - height);
    QImage image = covering.copy(left, top, width, height);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const uint32_t noise = random.next();
            const QRgb c = line[x];
            line[x] = qRgb(clamped(qRed(c) + grain(noise, 0)), clamped(qGreen(c) + grain(noise, 4)),
                clamped(qBlue(c) + grain(noise, 8)));
        }
    }
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const CommandLine::Grammar grammar {
        .usage = QStringLiteral("make-bench-jpegs FOLDER [COUNT=50] [SEED=1] [PHOTO...]"), .minimum = 1
    };
    const std::optional<CommandLine::Arguments> read
        = CommandLine::parse(application.arguments().mid(1), grammar);
    if (!read)
        return CommandLine::usageError(grammar);
    const std::optional<int> count = CommandLine::number(read->positional.value(1, QStringLiteral("50")), 1);
    bool seedOk = true;
    const uint64_t seed = read->positional.size() > 2 ? read->positional[2].toULongLong(&seedOk) : 1;
    if (!count || !seedOk)
        return CommandLine::usageError(grammar);
    QList<QImage> photos;
    for (const QString &path : read->positional.mid(3)) {
        photos.append(QImage(path));
        if (photos.back().isNull()) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
            return 1;
        }
    }
    const QDir folder(read->positional[0]);
    if (!folder.mkpath(".")) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(folder.path()));
        return 1;
    }
    for (int i = 0; i < *count; ++i) {
        const QString name
            = photos.isEmpty() ? QStringLiteral("bench-%1.jpg") : QStringLiteral("photo-%1.jpg");
        QImageWriter writer(folder.filePath(name.arg(i, 3, 10, QChar('0'))), "jpeg");
        writer.setQuality(90);
        const uint64_t fileSeed = seed * 1000 + uint64_t(i);
        const QImage image
            = photos.isEmpty() ? scene(fileSeed) : enlarged(photos[i % photos.size()], fileSeed);
        if (!writer.write(image)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(writer.fileName()));
            return 1;
        }
    }
    std::printf("wrote %d JPEGs to %s\n", *count, qPrintable(folder.path()));
    return 0;
}
