#include "imaging/JpegMarkers.h"
#include "imaging/ByteReader.h"
#include "imaging/EmbeddedJpeg.h"
#include "imaging/ImageCompleteness.h"
#include "imaging/PictureFile.h"

#include "TestImages.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

using TestImages::segment;

// The stream with the byte `offset` bytes after its first frame marker's 0xFF set to `value`.
QByteArray withFrameByte(QByteArray jpeg, qsizetype offset, char value)
{
    jpeg[jpeg.indexOf("\xFF\xC0") + offset] = value;
    return jpeg;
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
    const QByteArray staged = TestImages::progressiveJpeg(TestImages::noise(900, 700));
    ASSERT_GT(good.size(), 2 * ByteReader::windowSize);
    ASSERT_GT(startOfScan(staged, 1), 0);
    const QByteArray thumbnail = TestImages::jpeg(TestImages::noise(160, 120), 80);
    const QByteArray withThumbnail = afterStart(good, segment(0xE1, QByteArray("Exif\0\0", 6) + thumbnail));
    const qint64 thumbnailEnd = 2 + 4 + 6 + thumbnail.size();
    const qsizetype firstScan = startOfScan(good, 0);
    const qsizetype firstScanEnd
        = firstScan + 2 + ((quint8(good[firstScan + 2]) << 8) | quint8(good[firstScan + 3]));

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
        // The frame header: its length, component count and first sampling factors are bytes 2-3, 9
        // and 11 after its 0xFF.
        { "frame with a sampling factor of 0", withFrameByte(good, 11, 0x01), std::nullopt, false },
        { "frame with a sampling factor of 5", withFrameByte(good, 11, 0x15), std::nullopt, false },
        { "frame naming more components than it holds", withFrameByte(good, 9, 4), std::nullopt, false },
        { "scan without its component count",
            good.left(firstScan) + QByteArray("\xFF\xDA\x00\x02", 4) + good.mid(firstScanEnd), std::nullopt,
            false },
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

// The frame and the first scan come from the header: the frame's kind, size and sampling factors, and
// how many components the first scan holds, for Qt's baseline and progressive pictures in colour and
// grey and for a stream made by hand whose first scan holds one of three components.
TEST(JpegMarkers, FrameAndFirstScanComeFromTheHeader)
{
    using Frame = JpegMarkers::Frame;
    const QList<JpegMarkers::Sampling> subsampled { { 2, 2 }, { 1, 1 }, { 1, 1 } };
    const QImage grey = TestImages::noise(300, 200).convertToFormat(QImage::Format_Grayscale8);
    struct Case {
        const char *name;
        QByteArray bytes;
        Frame frame;
        int scanComponents;
    };
    const Case cases[] = {
        { "baseline", TestImages::jpeg(TestImages::noise(300, 200), 80),
            Frame { 0xC0, { 300, 200 }, subsampled }, 3 },
        { "progressive", TestImages::progressiveJpeg(TestImages::noise(300, 200)),
            Frame { 0xC2, { 300, 200 }, subsampled }, 3 },
        { "progressive grey", TestImages::progressiveJpeg(grey), Frame { 0xC2, { 300, 200 }, { { 1, 1 } } },
            1 },
        { "made by hand", TestImages::jpegFrame(0xC9, 65535, 1, { 0x11, 0x43, 0x24 }, 1),
            Frame { 0xC9, { 65535, 1 }, { { 1, 1 }, { 4, 3 }, { 2, 4 } } }, 1 },
    };
    for (const Case &c : cases) {
        ByteReader reader(c.bytes);
        const auto header = JpegMarkers::walk(reader, 0, JpegMarkers::Extent::header);
        ASSERT_TRUE(header) << c.name;
        EXPECT_EQ(header->frame, c.frame) << c.name;
        EXPECT_EQ(header->firstScanComponents, c.scanComponents) << c.name;
        const qsizetype sos = startOfScan(c.bytes, 0);
        EXPECT_EQ(
            header->firstScanData, sos + 2 + ((quint8(c.bytes[sos + 2]) << 8) | quint8(c.bytes[sos + 3])))
            << c.name;
        EXPECT_EQ(header->endOfImage, -1) << c.name;
    }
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
