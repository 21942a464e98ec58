/*
 * Tests the size and rotation arithmetic, then Intake::thumbnail on real files in several formats.
 * The fixture writes generated bytes to a temporary directory, and the tests check the returned
 * size and often the colour in each corner. Together they pin down that pictures shrink to the
 * requested long side, are never enlarged, follow their Exif orientation, and give no image for
 * input that can't be read or is too large. A few tests also go through ImageSource, to see the
 * picture as stored or its full size.
 */
#include "imaging/Thumbnail.h"
#include "imaging/ImageGeometry.h"
#include "imaging/ImageSource.h"

#include "TestImages.h"

#include <QBuffer>
#include <QImageWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using TestImages::near;

namespace {

// Uses the tight colour comparison, since these pictures only pass through scaling and mild
// compression. Swapped corners differ by 255 in at least one channel, far beyond the tolerance.
void expectUprightQuadrants(const QImage &image, const std::string &what)
{
    const TestImages::QuadrantColours colours = TestImages::sampleQuadrants(image);
    EXPECT_TRUE(near(colours.topLeft, Qt::red))
        << what << " top left " << colours.topLeft.name().toStdString();
    EXPECT_TRUE(near(colours.topRight, Qt::green)) << what << " top right";
    EXPECT_TRUE(near(colours.bottomLeft, Qt::blue)) << what << " bottom left";
    EXPECT_TRUE(near(colours.bottomRight, Qt::yellow)) << what << " bottom right";
}

// gtest builds a new fixture object for each test, so tests never see each other's files. The
// directory is removed along with the object.
class ThumbnailTest : public testing::Test {
protected:
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        TestImages::writeFile(path, bytes);
        return path;
    }
    QTemporaryDir m_dir;
};

} // namespace

TEST(ImageGeometry, FitLongSideKeepsTheAspectRatioAndNeverEnlarges)
{
    // 4000 * 1280 / 6000 is 853.33, rounded to 853.
    EXPECT_EQ(fitLongSide({ 6000, 4000 }, 1280), QSize(1280, 853));
    EXPECT_EQ(fitLongSide({ 4000, 6000 }, 1280), QSize(853, 1280));
    EXPECT_EQ(fitLongSide({ 800, 600 }, 1280), QSize(800, 600));
    // A long side equal to the limit counts as fitting, so the size is returned unchanged.
    EXPECT_EQ(fitLongSide({ 1280, 1 }, 1280), QSize(1280, 1));
    // The short side would be 3 * 100 / 20000 = 0.015; it is held at 1, because a size with a zero
    // side is an empty image.
    EXPECT_EQ(fitLongSide({ 20000, 3 }, 100), QSize(100, 1));
    EXPECT_EQ(fitLongSide({ 1000, 1000 }, 999), QSize(999, 999));
}

TEST(ImageGeometry, ApplyOrientationTurnsEachOfTheEightValuesUpright)
{
    // The sides differ, so a lost quarter turn changes the size as well as the colours.
    const QImage upright = TestImages::quadrants(60, 40);
    for (int orientation = 1; orientation <= 8; ++orientation) {
        const QImage turned = applyOrientation(TestImages::storedFor(upright, orientation), orientation);
        // QImage equality also compares the pixel format, so the expected picture is first
        // converted to the format that came back. The match is exact, since turning must not alter
        // a pixel.
        EXPECT_EQ(turned, upright.convertToFormat(turned.format())) << "orientation " << orientation;
    }
}

TEST_F(ThumbnailTest, LargeJpegShrinksToTheRequestedLongSide)
{
    const QImage picture = TestImages::quadrants(6000, 4000);
    const QByteArray bytes = TestImages::jpeg(picture, 80);
    const std::optional<QImage> landscape = Intake::thumbnail(write("big.jpg", bytes), 1280);
    ASSERT_TRUE(landscape);
    EXPECT_EQ(landscape->size(), QSize(1280, 853));
    expectUprightQuadrants(*landscape, "landscape");

    // The same pixels tagged as needing a quarter turn clockwise come back portrait.
    const std::optional<QImage> portrait
        = Intake::thumbnail(write("turned.jpg", TestImages::withExifOrientation(bytes, 6)), 1280);
    // Only the size is checked: the stored picture was already upright, so the tag turns its
    // colours into a different arrangement. 6000 x 4000 becomes 4000 x 6000, then 853 x 1280.
    ASSERT_TRUE(portrait);
    EXPECT_EQ(portrait->size(), QSize(853, 1280));
}

TEST_F(ThumbnailTest, JpegExifOrientationIsAppliedForAllEightValues)
{
    const QImage upright = TestImages::quadrants(120, 80);
    for (int orientation = 1; orientation <= 8; ++orientation) {
        const QByteArray bytes = TestImages::withExifOrientation(
            TestImages::jpeg(TestImages::storedFor(upright, orientation), 95), orientation);
        const QString path = write(QString("o%1.jpg").arg(orientation), bytes);
        // 1280 leaves the 120 x 80 picture at its own size and 60 shrinks it to 60 x 40, so the
        // orientation is checked with and without scaling.
        for (const int maxSize : { 1280, 60 }) {
            const std::optional<QImage> image = Intake::thumbnail(path, maxSize);
            ASSERT_TRUE(image) << orientation;
            EXPECT_EQ(image->size(), fitLongSide(upright.size(), maxSize)) << "orientation " << orientation;
            expectUprightQuadrants(*image, "orientation " + std::to_string(orientation));
        }
        // Decoding as stored ignores the tag.
        const std::optional<QImage> stored = ImageSource::open(path)->thumbnailAsStored(1280);
        ASSERT_TRUE(stored);
        // For orientations 5 to 8 this is 80 x 120, the sides as they lie in the file.
        EXPECT_EQ(stored->size(), TestImages::storedFor(upright, orientation).size());
    }
}

TEST_F(ThumbnailTest, SmallPicturesAreNeverEnlarged)
{
    const QImage picture = TestImages::quadrants(800, 600);
    // These formats have no orientation set here, so the test is about size alone.
    for (const char *format : { "PNG", "TIFF", "WEBP" }) {
        const QString path
            = write(QString("small.%1").arg(QString(format).toLower()), TestImages::encoded(picture, format));
        const std::optional<QImage> image = Intake::thumbnail(path, 1280);
        ASSERT_TRUE(image) << format;
        EXPECT_EQ(image->size(), QSize(800, 600)) << format;
        // The same file with a smaller request does shrink, which shows that the first result was
        // not just the request being ignored: 600 * 400 / 800 is 300.
        const std::optional<QImage> shrunk = Intake::thumbnail(path, 400);
        ASSERT_TRUE(shrunk) << format;
        EXPECT_EQ(shrunk->size(), QSize(400, 300)) << format;
        expectUprightQuadrants(*shrunk, format);
    }
}

TEST_F(ThumbnailTest, PicturesAboveQtsDefaultAllocationLimitDecode)
{
    // 34 megapixels of 32-bit pixels need 134 MB, above Qt's default limit of 128 MB.
    QImage picture(6000, 5600, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray tiff;
    QBuffer buffer(&tiff);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "tiff");
    writer.setCompression(1); // LZW keeps the flat picture small on disk
    ASSERT_TRUE(writer.write(picture));
    const std::optional<QImage> image = Intake::thumbnail(write("34mp.tif", tiff), 1280);
    ASSERT_TRUE(image);
    // 5600 * 1280 / 6000 is 1194.67, rounded up to 1195.
    EXPECT_EQ(image->size(), QSize(1280, 1195));
}

TEST_F(ThumbnailTest, ATiffAboveTheMemoryCeilingGivesNoBitmap)
{
    // 1-bit pictures keep the test small in memory: the ceiling counts pixels, whatever their depth.
    // A TIFF can't be decoded smaller, so one past 100 megapixels is refused (the 34-megapixel one
    // above decodes).
    const auto monoTiff = [](QSize size) {
        // At one bit per pixel, 11,000 x 9,100 takes about 12.5 MB instead of the 400 MB of a
        // 32-bit image.
        QImage picture(size, QImage::Format_Mono);
        picture.fill(1);
        QByteArray tiff;
        QBuffer buffer(&tiff);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "tiff");
        writer.setCompression(1);
        // The lambda returns a value, so gtest's ASSERT macros can't be used in it.
        EXPECT_TRUE(writer.write(picture));
        return tiff;
    };
    // The product is 100,100,000 pixels. If the ceiling is raised past that, the test stops here
    // and the size below has to grow too.
    ASSERT_GT(11'000LL * 9'100, ImageSource::maxFullDecodePixels);
    EXPECT_FALSE(Intake::thumbnail(write("over.tif", monoTiff({ 11'000, 9'100 })), 1280));
}

TEST_F(ThumbnailTest, HeicDecodesThroughLibheif)
{
    const QString path = write("camera.HEIC", TestImages::heic(TestImages::quadrants(320, 240)));
    const std::optional<QImage> image = Intake::thumbnail(path, 160);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(160, 120));
    expectUprightQuadrants(*image, "heic");
    // The source reports the full picture, not the 160 pixels asked for above.
    EXPECT_EQ(ImageSource::open(path)->pixelSize(), QSize(320, 240));
}

TEST_F(ThumbnailTest, ContentDecidesTheDecoderWhateverTheName)
{
    // A PNG named .jpg still decodes here; only callers that ask matchesStandardType refuse it.
    const QString path = write("really-a-png.jpg", TestImages::encoded(TestImages::quadrants(64, 48), "PNG"));
    const std::optional<QImage> image = Intake::thumbnail(path, 1280);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(64, 48));
}

TEST_F(ThumbnailTest, UnreadableInputGivesNothing)
{
    // A valid picture, so that the cases cut from it fail because of the cut and the zero request
    // because of its size.
    const QByteArray whole = TestImages::jpeg(TestImages::quadrants(64, 48));
    EXPECT_FALSE(Intake::thumbnail(write("empty.jpg", {}), 1280));
    EXPECT_FALSE(Intake::thumbnail(write("noise.png", QByteArray(4096, '\x5A')), 1280));
    // Twenty bytes end before the frame header, so not even the picture's size is known.
    EXPECT_FALSE(Intake::thumbnail(write("header-only.jpg", whole.left(20)), 1280));
    EXPECT_FALSE(Intake::thumbnail(m_dir.filePath("missing.jpg"), 1280));
    // A directory: the path exists but is not a file that can be decoded.
    EXPECT_FALSE(Intake::thumbnail(m_dir.path(), 1280));
    EXPECT_FALSE(Intake::thumbnail(write("zero.jpg", whole), 0));
    // A truncated scan may decode partly here; completeness is the caller's test.
    const std::optional<QImage> truncated
        = Intake::thumbnail(write("truncated.jpg", whole.left(whole.size() * 2 / 3)), 1280);
    // Both outcomes pass, but an image that does come back must have the full size and not only
    // the rows that were decoded.
    if (truncated) {
        EXPECT_EQ(truncated->size(), QSize(64, 48));
    }
}

TEST_F(ThumbnailTest, AwkwardPathsDecode)
{
    const QByteArray bytes = TestImages::jpeg(TestImages::quadrants(64, 48));
    for (const QString &name :
        { QString("with space.jpg"), QString("婚礼 现场.JPG"), QString("-leading-dash.jpg") }) {
        const std::optional<QImage> image = Intake::thumbnail(write(name, bytes), 1280);
        ASSERT_TRUE(image) << name.toStdString();
        EXPECT_EQ(image->size(), QSize(64, 48));
    }
}
