// Writes COUNT seeded, photo-sized (6000 x 4000) JPEGs into FOLDER for the decoding benchmark: smooth
// colour gradients and waves under fine sensor-like noise, so that they compress like camera JPEGs.
// The same seed always gives the same files. Built with every target; run by tools/bench-decode-vs-vips.sh
// and tools/bench-deliver-vs-cp.sh.
//
//     make-bench-jpegs FOLDER [COUNT=50] [SEED=1]

#include "CommandLine.h"
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QImageWriter>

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

QImage scene(uint64_t seed)
{
    constexpr int width = 6000, height = 4000;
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
            const auto grain = [&](int shift) { return int((noise >> shift) & 15) - 8; };
            const auto clamp = [](double v) { return qBound(0, int(v), 255); };
            line[x] = qRgb(clamp(40 + 170.0 * x / width + 30 * wave + grain(0)),
                clamp(30 + 190.0 * y / height - 25 * wave + grain(4)), clamp(128 + 90 * wave + grain(8)));
        }
    }
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const CommandLine::Grammar grammar {
        .usage = QStringLiteral("make-bench-jpegs FOLDER [COUNT=50] [SEED=1]"), .minimum = 1, .maximum = 3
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
    const QDir folder(read->positional[0]);
    if (!folder.mkpath(".")) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(folder.path()));
        return 1;
    }
    for (int i = 0; i < *count; ++i) {
        QImageWriter writer(folder.filePath(QString("bench-%1.jpg").arg(i, 3, 10, QChar('0'))), "jpeg");
        writer.setQuality(90);
        if (!writer.write(scene(seed * 1000 + i))) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(writer.fileName()));
            return 1;
        }
    }
    std::printf("wrote %d JPEGs to %s\n", *count, qPrintable(folder.path()));
    return 0;
}
