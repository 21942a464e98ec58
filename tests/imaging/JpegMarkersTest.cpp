#include "imaging/JpegMarkers.h"
#include "imaging/ByteReader.h"
#include "imaging/EmbeddedJpeg.h"
#include "imaging/ImageCompleteness.h"
#include "imaging/PictureFile.h"

#include "TestImages.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

QByteArray progressive(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    EXPECT_TRUE(writer.write(image));
    return bytes;
}

QByteArray segment(quint8 marker, const QByteArray &payload)
{
    const int length = int(payload.size()) + 2;
    return QByteArray("\xFF", 1) + char(marker) + char(length >> 8) + char(length & 0xFF) + payload;
}

// The stream with `inserted` placed straight after its start-of-image marker.
QByteArray afterStart(const QByteArray &jpeg, const QByteArray &inserted)
{
    return jpeg.left(2) + inserted + jpeg.mid(2);
}

// Offset of the n-th start-of-scan marker (0-based).
qsizetype startOfScan(const QByteArray &jpeg, int n)
{
    qsizetype at = -1;
    for (int i = 0; i <= n; ++i)
        at = jpeg.indexOf("\xFF\xDA", at + 1);
    return at;
}

struct Outcome {
    std::optional<qint64> end; // of the stream walk
    bool whole = false; // of the completeness check
};

Outcome walkInMemory(const QByteArray &bytes)
{
    ByteReader reader(bytes);
    const auto walk = JpegMarkers::walk(reader, 0, JpegMarkers::Extent::stream);
    ByteReader again(bytes);
    return { walk ? std::optional<qint64>(walk->endOfImage) : std::nullopt, jpegStoredWhole(again) };
}

Outcome walkInFile(const QTemporaryDir &dir, const QByteArray &bytes)
{
    const QString path = dir.filePath(QStringLiteral("case.jpg"));
    TestImages::writeFile(path, bytes);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    ByteReader reader(file, file.size());
    const auto walk = JpegMarkers::walk(reader, 0, JpegMarkers::Extent::stream);
    // The completeness check reads through the opened picture's descriptor.
    const std::optional<PictureFile> opened = PictureFile::open(path);
    EXPECT_TRUE(opened);
    const std::unique_ptr<QIODevice> device = opened->device();
    ByteReader again(*device, device->size());
    return { walk ? std::optional<qint64>(walk->endOfImage) : std::nullopt, jpegStoredWhole(again) };
}

} // namespace

// One table of well-formed and malformed streams for the one walker, seen by its two users: the
// embedded-preview search (the stream walk) and the completeness check. Each case runs on bytes in
// memory and on a file read through the bounded window (the pictures span several windows).
TEST(JpegMarkers, WellFormedAndMalformedStreams)
{
    const QByteArray good = TestImages::jpeg(TestImages::noise(900, 700), 90);
    const QByteArray staged = progressive(TestImages::noise(900, 700));
    ASSERT_GT(good.size(), 2 * ByteReader::windowSize);
    ASSERT_GT(startOfScan(staged, 1), 0);
    const QByteArray thumbnail = TestImages::jpeg(TestImages::noise(160, 120), 80);
    const QByteArray withThumbnail = afterStart(good, segment(0xE1, QByteArray("Exif\0\0", 6) + thumbnail));
    const qint64 thumbnailEnd = 2 + 4 + 6 + thumbnail.size();

    struct Case {
        const char *name;
        QByteArray bytes;
        std::optional<qint64> end;
        bool whole;
    };
    const qint64 goodEnd = good.size() - 1;
    const Case cases[] = {
        { "baseline", good, goodEnd, true },
        { "progressive", staged, staged.size() - 1, true },
        { "trailing data", good + QByteArray(5000, '\x5A'), goodEnd, true },
        { "fill bytes", afterStart(good, QByteArray(3, '\xFF')), goodEnd + 3, true },
        { "standalone markers", afterStart(good, QByteArray("\xFF\x01\xFF\xD0\xFF\xD7", 6)), goodEnd + 6,
            true },
        { "length 2", afterStart(good, QByteArray("\xFF\xE1\x00\x02", 4)), goodEnd + 4, true },
        { "length 65535", afterStart(good, segment(0xE2, QByteArray(65533, '\x01'))), goodEnd + 65535 + 2,
            true },
        { "length 0", afterStart(good, QByteArray("\xFF\xE1\x00\x00", 4)), std::nullopt, false },
        { "length 1", afterStart(good, QByteArray("\xFF\xE1\x00\x01", 4)), std::nullopt, false },
        { "length 65535 past the end",
            good.left(2) + QByteArray("\xFF\xE1\xFF\xFF", 4) + QByteArray(300, 'x'), std::nullopt, false },
        { "marker past the end", good.left(3), std::nullopt, false },
        { "no marker where one is due", afterStart(good, QByteArray("\x12", 1)), std::nullopt, false },
        { "start of image inside", afterStart(good, QByteArray("\xFF\xD8", 2)), std::nullopt, false },
        { "end before any scan", afterStart(good, QByteArray("\xFF\xD9", 2)), std::nullopt, false },
        { "scan data cut", good.left(good.size() / 2), std::nullopt, false },
        { "cut between scans", staged.left(startOfScan(staged, 1)), std::nullopt, false },
        { "thumbnail inside, cut after it", withThumbnail.left(thumbnailEnd + 4 + 2000), std::nullopt,
            false },
        { "thumbnail inside, whole", withThumbnail, withThumbnail.size() - 1, true },
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        // An allocation of exactly its size, so that a read past the end shows under AddressSanitizer.
        const QByteArray exact(c.bytes.constData(), c.bytes.size());
        const Outcome memory = walkInMemory(exact);
        EXPECT_EQ(memory.end, c.end) << c.name;
        EXPECT_EQ(memory.whole, c.whole) << c.name;
        const Outcome file = walkInFile(dir, exact);
        EXPECT_EQ(file.end, c.end) << c.name;
        EXPECT_EQ(file.whole, c.whole) << c.name;
        // The embedded search finds the whole stream exactly when the walk does.
        const auto found = RawPhotos::largestEmbeddedJPEGStream(QByteArray("II*\0", 4) + exact);
        if (c.end) {
            EXPECT_EQ(found, (RawPhotos::ByteRange { 4, *c.end + 1 })) << c.name;
        } else {
            EXPECT_NE(found, (RawPhotos::ByteRange { 4, exact.size() })) << c.name;
        }
    }
}

TEST(JpegMarkers, FrameSizeAndFirstScanComeFromTheHeader)
{
    const QByteArray jpeg = TestImages::jpeg(TestImages::noise(300, 200), 80);
    ByteReader reader(jpeg);
    const auto header = JpegMarkers::walk(reader, 0, JpegMarkers::Extent::header);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->frameSize, QSize(300, 200));
    const qsizetype sos = startOfScan(jpeg, 0);
    EXPECT_EQ(header->firstScanData, sos + 2 + ((quint8(jpeg[sos + 2]) << 8) | quint8(jpeg[sos + 3])));
    EXPECT_EQ(header->endOfImage, -1);
}

// The byte searches agree in memory and through the file window, across window boundaries.
TEST(ByteReader, SearchesAcrossWindowsMatchMemory)
{
    QByteArray data(3 * ByteReader::windowSize + 123, '\0');
    const qint64 marks[] = { 0, ByteReader::windowSize - 1, ByteReader::windowSize + 7,
        2 * ByteReader::windowSize - 2, data.size() - 2 };
    for (qint64 at : marks) {
        data[at] = char(0xFF);
        data[at + 1] = char(0xD9);
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data"));
    TestImages::writeFile(path, data);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ByteReader fromFile(file, file.size());
    ByteReader fromMemory(data);
    const QByteArrayView pattern("\xFF\xD9", 2);
    for (ByteReader *reader : { &fromFile, &fromMemory }) {
        QList<qint64> forward;
        for (qint64 at = reader->indexOf(pattern, 0); at >= 0; at = reader->indexOf(pattern, at + 1))
            forward.append(at);
        EXPECT_EQ(forward, QList<qint64>(std::begin(marks), std::end(marks)));
        QList<qint64> backward;
        for (qint64 at = reader->lastIndexOf(pattern, data.size(), 0); at >= 0;
             at = reader->lastIndexOf(pattern, at - 1, 0))
            backward.prepend(at);
        EXPECT_EQ(backward, forward);
        EXPECT_EQ(reader->lastIndexOf(pattern, data.size(), marks[4] + 1), -1);
        EXPECT_EQ(reader->bytes(marks[2], 2), QByteArray("\xFF\xD9", 2));
        EXPECT_FALSE(reader->bytes(data.size() - 1, 2));
    }
}

// A file that shrinks while it is read (a copy being replaced, a volume that drops) ends the data at
// the short read: no signal, nothing past it.
TEST(ByteReader, AFileThatShrinksEndsItsData)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shrinking.jpg"));
    const QByteArray good = TestImages::jpeg(TestImages::noise(900, 700), 90);
    TestImages::writeFile(path, good);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ByteReader reader(file, file.size());
    ASSERT_EQ(reader.at(0), 0xFF);
    ASSERT_TRUE(QFile::resize(path, 1000));
    EXPECT_FALSE(reader.at(good.size() - 1));
    EXPECT_LT(reader.size(), good.size());
    EXPECT_FALSE(JpegMarkers::walk(reader, 0, JpegMarkers::Extent::stream));
    EXPECT_FALSE(jpegStoredWhole(reader));
}
