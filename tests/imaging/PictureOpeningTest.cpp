#include "imaging/ImageProperties.h"
#include "imaging/ImageSource.h"
#include "imaging/RawPhotos.h"
#include "imaging/Thumbnail.h"

#include "TestImages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class PictureOpening : public testing::Test {
protected:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString write(const QString &name, const QByteArray &bytes)
    {
        TestImages::writeFile(path(name), bytes);
        return path(name);
    }
    QTemporaryDir m_dir;
};

} // namespace

// A FIFO named like a picture opens without waiting for a writer and is refused by every reader of
// pictures: the opening itself, the decoding entry, the properties, the RAW container test. Each call
// runs on a thread of its own, so a call that blocks fails the test.
TEST_F(PictureOpening, AFifoIsRefusedWithoutWaiting)
{
    const QString fifo = path(QStringLiteral("x.jpg"));
    TestImages::makeFifo(fifo);
    const QString rawFifo = path(QStringLiteral("x.cr3"));
    TestImages::makeFifo(rawFifo);

    EXPECT_EQ(TestImages::unblocked(fifo, [&] { return ImageSource::open(fifo).has_value(); }), false);
    EXPECT_EQ(TestImages::unblocked(fifo, [&] { return Intake::thumbnail(fifo, 1080).has_value(); }), false);
    EXPECT_EQ(TestImages::unblocked(fifo, [&] { return readImageProperties(fifo).has_value(); }), false);
    EXPECT_EQ(
        TestImages::unblocked(rawFifo, [&] { return RawPhotos::recognizableContainer(rawFifo); }), false);
    EXPECT_EQ(
        TestImages::unblocked(rawFifo, [&] { return Intake::thumbnail(rawFifo, 1080).has_value(); }), false);
}

// What is no regular file, or is reached through a link, is no picture; the file the link leads to is.
TEST_F(PictureOpening, OnlyRegularFilesAreOpenedNeverThroughALink)
{
    const QString real = write(QStringLiteral("real.jpg"), TestImages::jpeg(TestImages::quadrants(64, 48)));
    const QString link = path(QStringLiteral("link.jpg"));
    ASSERT_TRUE(QFile::link(real, link));
    QDir(m_dir.path()).mkdir(QStringLiteral("folder.jpg"));

    ASSERT_TRUE(ImageSource::open(real));
    EXPECT_EQ(Intake::thumbnail(real, 100)->size(), QSize(64, 48));
    for (const QString &refused : { link, path(QStringLiteral("folder.jpg")), QStringLiteral("/dev/zero"),
             path(QStringLiteral("missing.jpg")) }) {
        EXPECT_FALSE(ImageSource::open(refused)) << refused.toStdString();
        EXPECT_FALSE(Intake::thumbnail(refused, 100)) << refused.toStdString();
        EXPECT_FALSE(readImageProperties(refused)) << refused.toStdString();
    }
}

// Once opened, a picture is read through its descriptor: a file moved over its name afterwards changes
// nothing of what is decoded or measured (JPEG through Qt, HEIC through libheif).
TEST_F(PictureOpening, AnOpenedPictureIsReadThroughItsDescriptorNotItsName)
{
    struct Case {
        const char *name;
        QByteArray first, second;
    };
    const Case cases[] = {
        { "a.jpg", TestImages::jpeg(TestImages::quadrants(80, 40)),
            TestImages::jpeg(TestImages::quadrants(30, 30)) },
        { "a.heic", TestImages::heic(TestImages::quadrants(80, 40)),
            TestImages::heic(TestImages::quadrants(30, 30)) },
    };
    for (const Case &c : cases) {
        const QString picture = write(QString::fromLatin1(c.name), c.first);
        const std::optional<ImageSource> source = ImageSource::open(picture);
        ASSERT_TRUE(source) << c.name;
        const QString other = write(QStringLiteral("other"), c.second);
        ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(picture).constData()), 0);
        EXPECT_EQ(source->pixelSize(), QSize(80, 40)) << c.name;
        EXPECT_EQ(source->uprightSize(), QSize(80, 40)) << c.name;
        const std::optional<QImage> decoded = Intake::thumbnail(*source, 1000);
        ASSERT_TRUE(decoded) << c.name;
        EXPECT_EQ(decoded->size(), QSize(80, 40)) << c.name;
    }
}

// The claims a decode accepts: at most 100 megapixels for the formats that decode every row, and a JPEG
// whose eighth-scale decode stays within 32 megapixels.
TEST(DecodeClaims, TheBoundsOfEachFormat)
{
    struct Case {
        std::optional<ImageType> type;
        QSize size;
        bool accepted;
    };
    const Case cases[] = {
        { ImageType::png, { 10000, 10000 }, true },
        { ImageType::png, { 10000, 10001 }, false },
        { ImageType::tiff, { 100'000'000, 1 }, true },
        { ImageType::tiff, { 100'000'001, 1 }, false },
        { ImageType::webp, { 16383, 16383 }, false },
        { ImageType::heic, { 12000, 8000 }, true },
        { ImageType::heif, { 12000, 9000 }, false },
        { std::nullopt, { 20000, 20000 }, false },
        { ImageType::jpeg, { 6000, 4000 }, true },
        // A panorama of 2 gigapixels decodes at an eighth: 12,500 × 2,500.
        { ImageType::jpeg, { 100'000, 20'000 }, true },
        { ImageType::jpeg, { 45'248, 45'248 }, true }, // 5,656² at an eighth
        { ImageType::jpeg, { 45'256, 45'256 }, false }, // 5,657²
        { ImageType::jpeg, { 65'500, 65'500 }, false },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ImageSource::claimAccepted(c.type, c.size), c.accepted)
            << c.size.width() << " x " << c.size.height();
    }
}

// What libjpeg holds of a whole frame before any row, counted from tiny streams that only claim the
// frame: progressive 4:2:0, 4:4:4 and grey frames on both sides of 1 GiB are read or refused; a
// sequential frame holds nothing, whatever its size, unless its first scan leaves components out.
TEST(DecodeClaims, AJpegsCoefficientBufferIsCountedFromItsHeader)
{
    const QList<quint8> yuv420 { 0x22, 0x11, 0x11 }, yuv444 { 0x11, 0x11, 0x11 }, grey { 0x11 };
    const QList<quint8> yuv422 { 0x21, 0x11, 0x11 };
    struct Case {
        const char *what;
        quint8 marker;
        int width, height;
        QList<quint8> sampling;
        int scanComponents;
        qint64 bytes;
        bool accepted;
    };
    const Case cases[] = {
        // 1875 (rounded up to 1876) × 1250 luma blocks and 938 × 625 of each chroma, 128 bytes a block.
        { "4:2:0 15000 x 10000", 0xC2, 15000, 10000, yuv420, 3, 450'240'000, true },
        { "4:4:4 15000 x 10000", 0xC2, 15000, 10000, yuv444, 3, 900'000'000, true },
        { "4:2:0 within 1 GiB", 0xC2, 16384, 21840, yuv420, 3, 1'073'479'680, true },
        { "4:2:0 a row more", 0xC2, 16384, 21841, yuv420, 3, 1'074'266'112, false },
        { "4:4:4 within 1 GiB", 0xC2, 16384, 10920, yuv444, 3, 1'073'479'680, true },
        { "4:4:4 a row more", 0xC2, 16384, 10921, yuv444, 3, 1'074'266'112, false },
        { "grey of exactly 1 GiB", 0xC2, 32768, 16384, grey, 1, qint64(1) << 30, true },
        { "grey a row more", 0xC2, 32768, 16385, grey, 1, 1'074'266'112, false },
        { "4:2:0 30000 x 30000", 0xC2, 30000, 30000, yuv420, 3, 2'700'000'000, false },
        // Luma 501 blocks across rounded up to 502.
        { "4:2:2 4001 x 3001", 0xC2, 4001, 3001, yuv422, 3, 48'320'512, true },
        { "arithmetic progressive", 0xCA, 16384, 10921, yuv444, 3, 1'074'266'112, false },
        { "sequential", 0xC0, 65535, 65535, yuv444, 3, 0, true },
        { "extended sequential", 0xC1, 65535, 65535, yuv420, 3, 0, true },
        { "arithmetic sequential", 0xC9, 65535, 65535, yuv420, 3, 0, true },
        { "grey sequential", 0xC0, 65535, 65535, grey, 1, 0, true },
        { "sequential, first scan one of three", 0xC0, 16384, 10921, yuv444, 1, 1'074'266'112, false },
        { "sequential, first scan two of three", 0xC1, 15000, 10000, yuv420, 2, 450'240'000, true },
    };
    for (const Case &c : cases) {
        const QByteArray stream
            = TestImages::jpegFrame(c.marker, c.width, c.height, c.sampling, c.scanComponents);
        const ImageSource source = ImageSource::fromData(stream);
        EXPECT_EQ(source.decodeBufferBytes(), c.bytes) << c.what;
        EXPECT_EQ(c.bytes <= ImageSource::maxJpegCoefficientBytes, c.accepted) << c.what;
        if (!c.accepted) {
            EXPECT_FALSE(source.thumbnail(1280)) << c.what;
        }
    }
    // A header that can't be walked can't be counted.
    EXPECT_FALSE(
        ImageSource::fromData(TestImages::jpegFrame(0xC2, 300, 200, { 0x01 }, 1)).decodeBufferBytes());
}

// A progressive picture that decodes is refused by its claim when its coefficients exceed 1 GiB, in
// colour and in grey, and read below it; the decoder is never reached, so the refusal costs nothing.
TEST_F(PictureOpening, ProgressiveClaimsBeyondTheCoefficientBoundAreRefused)
{
    const QString colour
        = write(QStringLiteral("colour.jpg"), TestImages::progressiveJpegClaiming(16384, 21841));
    EXPECT_FALSE(Intake::thumbnail(colour, 1280));
    const QString grey
        = write(QStringLiteral("grey.jpg"), TestImages::progressiveJpegClaiming(32768, 16385, true));
    EXPECT_FALSE(Intake::thumbnail(grey, 1280));
    const QString small = write(QStringLiteral("small.jpg"), TestImages::progressiveJpegClaiming(4000, 3000));
    const std::optional<QImage> decoded = Intake::thumbnail(small, 1080);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->size(), QSize(1080, 810));
}

// Small files that claim huge pictures are refused before a pixel is decoded: a JPEG of 65,500² (its
// eighth alone would be 67 megapixels) and a PNG just over 100 megapixels. Below the bounds the same
// kind of file decodes.
TEST_F(PictureOpening, SmallFilesClaimingHugePicturesAreRefused)
{
    const QString huge = write(QStringLiteral("huge.jpg"), TestImages::jpegClaiming(65500, 65500));
    EXPECT_FALSE(Intake::thumbnail(huge, 1080));
    const QString large = write(QStringLiteral("large.jpg"), TestImages::jpegClaiming(4000, 3000));
    const std::optional<QImage> decoded = Intake::thumbnail(large, 1080);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->size(), QSize(1080, 810));

    QImage mono(10001, 10000, QImage::Format_Mono);
    mono.fill(0);
    const QString png = path(QStringLiteral("huge.png"));
    ASSERT_TRUE(mono.save(png, "PNG"));
    EXPECT_LT(QFile(png).size(), 1'000'000);
    EXPECT_FALSE(Intake::thumbnail(png, 1080));
}
