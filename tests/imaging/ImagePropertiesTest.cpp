/*
 * Checks readImageProperties against files made on the spot, from well-formed pictures to damaged
 * and missing ones. Each test works in a temporary folder of its own: jpegFile saves a plain JPEG,
 * ExifFixture::write adds metadata where the case needs it, and the path is then read back. Sizes
 * and orientation are compared directly, while metadata values go through textOf and numberOf,
 * which answer only for the kind of value that was stored.
 */
#include "imaging/ImageProperties.h"

#include "ExifFixture.h"
#include "TestImages.h"
#include "TinyDng.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <thread>
#include <vector>

namespace {

// A failed save is only reported: ASSERT_TRUE needs a function returning void, so the test goes on
// with the path. The file lives as long as the caller's folder object.
QString jpegFile(const QTemporaryDir &dir, const QString &name, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::gray);
    const QString path = dir.filePath(name);
    EXPECT_TRUE(image.save(path, "JPEG"));
    return path;
}

} // namespace

TEST(ImageProperties, ReadsTheTypedValuesOfAJpeg)
{
    QTemporaryDir dir;
    const QString path = jpegFile(dir, QStringLiteral("a.jpg"), { 60, 40 });
    // The metadata goes in after the save, because saving the image writes the whole file anew.
    ExifFixture::write(path,
        {
            { "Exif.Image.Model", "X-T4" },
            { "Exif.Image.DateTime", "2024:05:18 15:00:00" },
            { "Exif.Image.ImageDescription", "第一支舞" },
            { "Exif.Image.Orientation", uint16_t(6) },
            { "Exif.Photo.DateTimeOriginal", "2024:05:18 14:03:27" },
            { "Exif.Photo.SubSecTimeOriginal", "050" },
            { "Exif.Photo.BodySerialNumber", "12345" },
            { "Exif.Photo.Flash", uint16_t(0x19) },
            { "Exif.Photo.UserComment", "charset=Ascii double exposure" },
        });
    const auto p = readImageProperties(path);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->pixelWidth, 60); // as stored, not turned
    EXPECT_EQ(p->pixelHeight, 40);
    // Orientation 6 is a quarter turn, so applying it would have given 40 by 60 above.
    EXPECT_EQ(p->orientation, 6);
    EXPECT_EQ(textOf(p->tiff.model), QStringLiteral("X-T4"));
    EXPECT_EQ(textOf(p->tiff.dateTime), QStringLiteral("2024:05:18 15:00:00"));
    EXPECT_EQ(textOf(p->tiff.imageDescription), QStringLiteral("第一支舞"));
    EXPECT_EQ(textOf(p->exif.dateTimeOriginal), QStringLiteral("2024:05:18 14:03:27"));
    // Sub-seconds are digits of a fraction, so the leading zero counts: read as a number, "050"
    // would become 50.
    EXPECT_EQ(textOf(p->exif.subsecTimeOriginal), QStringLiteral("050"));
    EXPECT_EQ(textOf(p->exif.bodySerialNumber), QStringLiteral("12345"));
    EXPECT_EQ(numberOf(p->exif.flash), 0x19);
    // The charset prefix only chooses the encoding of the comment and is not part of its text.
    EXPECT_EQ(textOf(p->exif.userComment), QStringLiteral("double exposure"));
}

TEST(ImageProperties, CraftedOrientationNumbersReadAsAbsent)
{
    QTemporaryDir dir;
    const QString path = jpegFile(dir, QStringLiteral("a.jpg"), { 8, 8 });
    // None of these fits an int, and converting such a double is undefined in C++, so the range
    // has to be checked first. 4294967296 is 2^32, whose low 32 bits are all zero.
    for (const double crafted :
        { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
            -std::numeric_limits<double>::infinity(), 1e300, -1e300, 4294967296.0 }) {
        ExifFixture::write(path, { { "Exif.Image.Orientation", crafted } });
        const auto p = readImageProperties(path);
        ASSERT_TRUE(p);
        // Only the orientation is lost; the rest of the picture's properties must still be there.
        EXPECT_FALSE(p->orientation) << crafted;
    }
    // The same type with a usable value is accepted, so it is the number that decides and not its
    // being a double.
    ExifFixture::write(path, { { "Exif.Image.Orientation", 6.0 } });
    EXPECT_EQ(readImageProperties(path)->orientation, 6);
}

TEST(ImageProperties, ADateStoredAsANumberIsNoText)
{
    QTemporaryDir dir;
    const QString path = jpegFile(dir, QStringLiteral("a.jpg"), { 8, 8 });
    ExifFixture::write(path, { { "Exif.Photo.DateTimeOriginal", uint16_t(2024) } });
    const auto p = readImageProperties(path);
    ASSERT_TRUE(p);
    // The entry is present and keeps its stored type: it has no text, and the number is not turned
    // into "2024".
    EXPECT_TRUE(p->exif.dateTimeOriginal);
    EXPECT_FALSE(textOf(p->exif.dateTimeOriginal));
    EXPECT_EQ(numberOf(p->exif.dateTimeOriginal), 2024);
}

TEST(ImageProperties, APictureWithoutExifHasEmptyDictionaries)
{
    QTemporaryDir dir;
    const QString path = jpegFile(dir, QStringLiteral("plain.jpg"), { 30, 20 });
    const auto p = readImageProperties(path);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->pixelWidth, 30);
    EXPECT_EQ(p->pixelHeight, 20);
    EXPECT_FALSE(p->orientation);
    // Absent metadata is an empty dictionary, not a failed read, so callers can look up fields
    // without a special case.
    EXPECT_EQ(p->exif, ExifDictionary {});
    EXPECT_EQ(p->tiff, TiffDictionary {});
}

TEST(ImageProperties, ADamagedExifSegmentLeavesThePictureSize)
{
    QTemporaryDir dir;
    QFile plain(jpegFile(dir, QStringLiteral("plain.jpg"), { 30, 20 }));
    ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
    const QByteArray bytes = plain.readAll();
    // The length 6 is given because the literal holds zero bytes, at which the constructor would
    // otherwise stop. The X bytes stand where a TIFF header with its byte order, II or MM, is due.
    const QByteArray payload = QByteArray("Exif\0\0", 6) + QByteArray(60, 'X');
    QByteArray segment = QByteArray::fromHex("ffe1");
    // A JPEG segment's length is big-endian and counts its own two bytes: 6 + 60 + 2 = 68, written
    // as 00 44.
    segment.append(char((payload.size() + 2) >> 8)).append(char((payload.size() + 2) & 0xff)).append(payload);
    QFile damaged(dir.filePath(QStringLiteral("damaged.jpg")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // The segment goes between the two-byte start-of-image marker and the rest, which stays a
    // valid JPEG.
    damaged.write(bytes.left(2) + segment + bytes.mid(2));
    damaged.close();
    const auto p = readImageProperties(damaged.fileName());
    ASSERT_TRUE(p);
    EXPECT_EQ(p->pixelWidth, 30);
    EXPECT_EQ(p->pixelHeight, 20);
    EXPECT_EQ(p->exif, ExifDictionary {});
}

TEST(ImageProperties, UnreadableFilesHaveNone)
{
    QTemporaryDir dir;
    // The file closes when the lambda returns, so its bytes are on disk before the reader opens
    // the path.
    const auto write = [&](const char *name, const QByteArray &bytes) {
        QFile f(dir.filePath(QString::fromUtf8(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    EXPECT_FALSE(readImageProperties(dir.filePath(QStringLiteral("missing.jpg"))));
    EXPECT_FALSE(readImageProperties(write("empty.jpg", {})));
    EXPECT_FALSE(readImageProperties(write("noise.jpg", QByteArray(4096, '\x5a'))));
    // The same noise under a RAW name: the extension alone must not yield properties.
    EXPECT_FALSE(readImageProperties(write("noise.cr2", QByteArray(4096, '\x5a'))));
    // A JPEG header that breaks off inside its Exif segment.
    EXPECT_FALSE(readImageProperties(write("cut.jpg", QByteArray::fromHex("ffd8ffe1ffff4578696600004949"))));
}

TEST(ImageProperties, RawSizeAndOrientationComeFromTheRawImage)
{
    QTemporaryDir dir;
    QImage stored(96, 64, QImage::Format_RGB32);
    stored.fill(Qt::darkGreen);
    const QString path = dir.filePath(QStringLiteral("IMG_0001.DNG"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(TinyDng::make({ stored, 6, {} }));
    // Closing flushes the buffered bytes; the reader opens the path by itself.
    file.close();
    const auto p = readImageProperties(path);
    ASSERT_TRUE(p);
    // As with the JPEG, the size stays as stored although orientation 6 turns the picture.
    EXPECT_EQ(p->pixelWidth, 96);
    EXPECT_EQ(p->pixelHeight, 64);
    EXPECT_EQ(p->orientation, 6);
}

TEST(ImageProperties, EightThreadsReadAtOnce)
{
    QTemporaryDir dir;
    const QString path = jpegFile(dir, QStringLiteral("a.jpg"), { 32, 24 });
    ExifFixture::write(path,
        { { "Exif.Image.Model", "X-T4" }, { "Exif.Photo.DateTimeOriginal", "2024:05:18 14:03:27" },
            { "Exif.Photo.UserComment", "charset=Unicode 第一支舞" } });
    // Read before any thread starts, as the reference for the 8 × 25 = 200 concurrent reads.
    const auto expected = readImageProperties(path);
    ASSERT_TRUE(expected);
    std::atomic<int> mismatches = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        // The lambda holds references to the path, the expected value and the counter, so the
        // threads must be joined before these go out of scope.
        threads.emplace_back([&] {
            for (int i = 0; i < 25; ++i)
                mismatches += readImageProperties(path) != expected;
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(mismatches, 0);
    // Threads that all agree on a wrong text would pass the count, so the reference itself is
    // checked too.
    EXPECT_EQ(textOf(expected->exif.userComment), QStringLiteral("第一支舞"));
}

TEST(ImageProperties, HeifSizeIsThePrimaryPicturesSize)
{
    // Encoded as one 64 x 64 tile under a 64 x 48 grid: the tile's size is not the picture's.
    QTemporaryDir dir;
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkYellow);
    const QString path = dir.filePath(QStringLiteral("IMG_0001.HEIC"));
    TestImages::writeFile(path, TestImages::heic(image));
    const auto p = readImageProperties(path);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->pixelWidth, 64);
    // Only the height tells the two apart: the tile would give 64 here, while the width is 64
    // either way.
    EXPECT_EQ(p->pixelHeight, 48);
    EXPECT_FALSE(p->orientation);
}
