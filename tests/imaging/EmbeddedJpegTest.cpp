#include "imaging/EmbeddedJpeg.h"

#include "TestImages.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using RawPhotos::ByteRange;
using RawPhotos::largestEmbeddedJPEGStream;

namespace {

// A JPEG of the given size whose noise keeps it well above the walker's minimum length.
QByteArray noisyJpeg(int width, int height, quint32 seed = 1)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            line[x] = 0xFF000000u | (seed >> 8);
        }
    }
    return TestImages::jpeg(image, 80);
}

QByteArray tiffHeader()
{
    return QByteArray("II*\0\x08\0\0\0", 8) + QByteArray(200, '\x11');
}

// Offset just past the start-of-scan segment of a JPEG.
qsizetype scanDataStart(const QByteArray &jpeg)
{
    const qsizetype sos = jpeg.indexOf("\xFF\xDA");
    const int length = (quint8(jpeg[sos + 2]) << 8) | quint8(jpeg[sos + 3]);
    return sos + 2 + length;
}

} // namespace

TEST(EmbeddedJpeg, PicksTheLargestOfThePreviewsInAContainer)
{
    const QByteArray thumb = noisyJpeg(160, 120);
    const QByteArray preview = noisyJpeg(1620, 1080, 7);
    const QByteArray container
        = tiffHeader() + thumb + QByteArray(333, '\0') + preview + QByteArray(50, '\x22');
    const qsizetype previewAt = tiffHeader().size() + thumb.size() + 333;
    EXPECT_EQ(largestEmbeddedJPEGStream(container), (ByteRange { previewAt, preview.size() }));
    // The small one alone is no preview: its long side is below 480.
    EXPECT_FALSE(largestEmbeddedJPEGStream(tiffHeader() + thumb));
}

TEST(EmbeddedJpeg, QualifyingLimits)
{
    QImage grey(480, 360, QImage::Format_RGB32);
    grey.fill(Qt::gray);
    const QByteArray flat = TestImages::jpeg(grey, 50);
    ASSERT_LT(flat.size(), RawPhotos::embeddedMinStreamLength);
    const QByteArray whole = noisyJpeg(640, 480);
    const QByteArray headerOnly = whole.left(whole.indexOf("\xFF\xDA"));
    // An APP segment keeps the scan-less stream long enough, so only the missing scan refuses it.
    QByteArray longApp("\xFF\xE5\x13\x88", 4);
    longApp += QByteArray(0x1388 - 2, '\x33');
    const QByteArray noScan = headerOnly.left(2) + longApp + headerOnly.mid(2) + QByteArray("\xFF\xD9", 2);

    struct Case {
        const char *name;
        QByteArray stream;
        bool qualifies;
    };
    const Case cases[] = {
        { "noisy 640x480", whole, true },
        { "long side exactly 480", noisyJpeg(480, 300), true },
        { "long side 479", noisyJpeg(479, 300), false },
        { "shorter than 4097 bytes", flat, false },
        { "end of image right after the headers", noScan, false },
        { "no end of image", whole.left(whole.size() - 2), false },
    };
    for (const Case &c : cases) {
        const std::optional<ByteRange> found = largestEmbeddedJPEGStream(tiffHeader() + c.stream);
        EXPECT_EQ(found.has_value(), c.qualifies) << c.name;
    }
    // A second start of image gives up the outer candidate; the inner one is walked on its own.
    const QByteArray nested = whole.left(2) + QByteArray("\xFF\xD8", 2) + whole.mid(2);
    EXPECT_EQ(largestEmbeddedJPEGStream(tiffHeader() + nested),
        (ByteRange { tiffHeader().size() + 2, whole.size() }));
}

TEST(EmbeddedJpeg, WalksRestartMarkersAndStuffedZerosToItsOwnEnd)
{
    const QByteArray jpeg = noisyJpeg(800, 600);
    const qsizetype scan = scanDataStart(jpeg);
    QByteArray stuffed
        = jpeg.left(scan) + QByteArray("\x12\xFF\x00\x34\xFF\xD0\x56\xFF\xFF\xD7", 10) + jpeg.mid(scan);
    const QByteArray container = tiffHeader() + stuffed + noisyJpeg(500, 400, 3);
    EXPECT_EQ(largestEmbeddedJPEGStream(container), (ByteRange { tiffHeader().size(), stuffed.size() }));
}

TEST(EmbeddedJpeg, EqualAreasKeepTheFirst)
{
    const QByteArray first = noisyJpeg(600, 400, 1);
    const QByteArray second = noisyJpeg(400, 600, 2);
    const QByteArray container = tiffHeader() + first + second;
    EXPECT_EQ(largestEmbeddedJPEGStream(container), (ByteRange { tiffHeader().size(), first.size() }));
}

TEST(EmbeddedJpeg, ExaminesAtMost96Candidates)
{
    const QByteArray junk("\xFF\xD8\xFF\x01", 4);
    const QByteArray jpeg = noisyJpeg(640, 480);
    EXPECT_TRUE(largestEmbeddedJPEGStream(tiffHeader() + junk.repeated(95) + jpeg));
    EXPECT_FALSE(largestEmbeddedJPEGStream(tiffHeader() + junk.repeated(96) + jpeg));
}

TEST(EmbeddedJpeg, MalformedSegmentsNeverReadPastTheData)
{
    const QByteArray jpeg = noisyJpeg(640, 480);
    const QByteArray cases[] = {
        QByteArray("\xFF\xD8\xFF\xE0\x00\x00", 6) + QByteArray(20, '\x44'), // length 0
        QByteArray("\xFF\xD8\xFF\xE0\x00\x01", 6) + QByteArray(20, '\x44'), // length 1
        QByteArray("\xFF\xD8\xFF\xE0\xFF\xF0", 6), // segment past the end
        QByteArray("\xFF\xD8\xFF\xE0", 4), // length bytes missing
        QByteArray("\xFF\xD8\xFF\xFF\xFF", 5), // only fill bytes
        QByteArray("\xFF\xD8\xFF", 3), // start of image at the very end
        jpeg.left(scanDataStart(jpeg) + 10), // scan data cut off
        QByteArray("\xFF\xD8\xFF\xC0\x00\x11", 6) + QByteArray(8, '\0'), // frame header cut off
    };
    for (const QByteArray &bytes : cases) {
        // Each is a separate allocation of exactly its size, so a read past the end is caught by
        // AddressSanitizer or valgrind when they run.
        const QByteArray exact(bytes.constData(), bytes.size());
        EXPECT_FALSE(largestEmbeddedJPEGStream(exact)) << exact.toHex().left(40).toStdString();
    }
    // The malformed candidates are skipped, and a good stream after them is still found.
    EXPECT_TRUE(largestEmbeddedJPEGStream(cases[0] + cases[1] + jpeg));
}

TEST(EmbeddedJpeg, FileSizeLimits)
{
    QTemporaryDir dir;
    const QByteArray jpeg = noisyJpeg(640, 480);
    const auto sparse = [&](const QString &name, qint64 size) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(tiffHeader() + jpeg);
        EXPECT_TRUE(file.resize(size));
        return path;
    };
    EXPECT_TRUE(RawPhotos::embeddedJPEG(sparse("at-limit.dng", RawPhotos::embeddedScanMaxFileSize), 1280));
    EXPECT_FALSE(
        RawPhotos::embeddedJPEG(sparse("over-limit.dng", RawPhotos::embeddedScanMaxFileSize + 1), 1280));

    const QString tiny = dir.filePath("tiny.dng");
    TestImages::writeFile(tiny, QByteArray("\xFF\xD8\xFF", 3));
    EXPECT_FALSE(RawPhotos::embeddedJPEG(tiny, 1280));
    EXPECT_FALSE(RawPhotos::embeddedJPEG(dir.filePath("missing.dng"), 1280));
}

TEST(EmbeddedJpeg, StreamsOwnOrientationServesWhenTheRawCannotTell)
{
    // LibRaw can't read this container, so the stream's own Exif orientation is the only one known.
    QTemporaryDir dir;
    const QString path = dir.filePath("unknown.nef");
    TestImages::writeFile(path, tiffHeader() + TestImages::withExifOrientation(noisyJpeg(640, 480), 6));
    const std::optional<QImage> image = RawPhotos::embeddedJPEG(path, 320);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(240, 320));
}
