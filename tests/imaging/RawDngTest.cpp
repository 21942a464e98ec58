/*
 * Checks that the RAW decoding stages return a DNG picture upright and at the expected size. The
 * tests write small DNG files built by TinyDng into a temporary directory, then pass the path to
 * RawFilter, to single stages of RawPhotos::defaultStages() or to Intake::thumbnail. The scene is
 * four coloured quadrants, rearranged the way a camera would store them, so a missing or repeated
 * rotation puts a colour in the wrong corner. Preview, sensor and child program give different
 * sizes, which tells the sources apart.
 */
#include "imaging/EmbeddedJpeg.h"
#include "imaging/ImageGeometry.h"
#include "imaging/RawCascade.h"
#include "imaging/RawDecoderProcess.h"
#include "imaging/Thumbnail.h"
#include "platform/raw/RawFilter.h"

#include "TestImages.h"
#include "TinyDng.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Developed colours drift with the developer's tone curve; a quadrant only has to keep its hue.
bool sameHue(const QColor &c, Qt::GlobalColor expected)
{
    // The leading channel must beat both others by more than 40 of 255: (200, 120, 90) counts as
    // red, (130, 100, 90) does not.
    const int r = c.red(), g = c.green(), b = c.blue();
    constexpr int margin = 40;
    switch (expected) {
    case Qt::red:
        return r > g + margin && r > b + margin;
    case Qt::green:
        return g > r + margin && g > b + margin;
    case Qt::blue:
        return b > r + margin && b > g + margin;
    // Yellow lands here: red and green must each exceed blue, and are not compared with each
    // other. Pure red still fails, because its green does not exceed its blue.
    default:
        return r > b + margin && g > b + margin;
    }
}

// With four different corner colours, each rotation or mirroring gives its own arrangement, so a
// wrong turn fails at least one check. EXPECT lets all four corners be reported in one run.
void expectUpright(const QImage &image, const std::string &what)
{
    const TestImages::QuadrantColours q = TestImages::sampleQuadrants(image);
    EXPECT_TRUE(sameHue(q.topLeft, Qt::red)) << what << ": top left " << q.topLeft.name().toStdString();
    EXPECT_TRUE(sameHue(q.topRight, Qt::green)) << what << ": top right " << q.topRight.name().toStdString();
    EXPECT_TRUE(sameHue(q.bottomLeft, Qt::blue))
        << what << ": bottom left " << q.bottomLeft.name().toStdString();
    EXPECT_TRUE(sameHue(q.bottomRight, Qt::yellow))
        << what << ": bottom right " << q.bottomRight.name().toStdString();
}

// A portrait-held camera: upright pictures of uprightSize, stored by the sensor as the orientation says.
QString writeDng(const QTemporaryDir &dir, const QString &name, int orientation, bool withPreview)
{
    const QImage upright = TestImages::quadrants(64, 96);
    TinyDng::Options options;
    options.orientation = orientation;
    options.scene = TestImages::storedFor(upright, orientation);
    // The preview is turned like the sensor data, because one orientation tag covers both. Its 480
    // x 720 against the scene's 64 x 96 shows in a result which of the two was decoded.
    if (withPreview)
        options.previewJpeg
            = TestImages::jpeg(TestImages::storedFor(TestImages::quadrants(480, 720), orientation), 90);
    const QString path = dir.filePath(name);
    TestImages::writeFile(path, TinyDng::make(options));
    return path;
}

} // namespace

TEST(RawDng, LibRawReadsTheStoredSizeAndOrientation)
{
    QTemporaryDir dir;
    const auto properties = RawFilter::properties(writeDng(dir, "turned.dng", 6, false));
    ASSERT_TRUE(properties);
    // Orientation 6 stores the upright 64 x 96 scene as 96 x 64; the size is expected unturned,
    // with the orientation reported beside it.
    EXPECT_EQ(properties->pixelSize, QSize(96, 64));
    EXPECT_EQ(properties->orientation, 6);
}

TEST(RawDng, EveryStageComesOutUprightExactlyOnce)
{
    QTemporaryDir dir;
    const RawPhotos::CascadeStages stages = RawPhotos::defaultStages();
    // These four values are the plain rotations; 2, 4, 5 and 7 also mirror the picture.
    for (const int orientation : { 1, 3, 6, 8 }) {
        const QString path = writeDng(dir, QString("o%1.dng").arg(orientation), orientation, true);
        const std::string what = "orientation " + std::to_string(orientation);

        const auto preview = stages.embeddedPreview(path, 1280);
        ASSERT_TRUE(preview) << what;
        // For 6 and 8 a missing or second quarter turn would give 720 x 480. For 3 the size is the
        // same either way, so only the colour check below can tell.
        EXPECT_EQ(preview->size(), QSize(480, 720)) << what;
        expectUpright(*preview, what + ", LibRaw embedded preview");

        const auto walked = stages.embeddedJPEG(path, 1280);
        ASSERT_TRUE(walked) << what;
        EXPECT_EQ(walked->size(), QSize(480, 720)) << what;
        expectUpright(*walked, what + ", embedded JPEG walker");

        const auto developed = stages.rawFilter(path, 1280);
        ASSERT_TRUE(developed) << what;
        EXPECT_EQ(developed->nativeLongSide, 96) << what;
        EXPECT_EQ(developed->image.size(), QSize(64, 96)) << what;
        expectUpright(developed->image, what + ", LibRaw development");

        const auto child = stages.libRawPreview(path, 1280);
        ASSERT_TRUE(child) << what;
        // The child's picture is half the scene on each side, although the request of 1280 leaves
        // room for all of it.
        EXPECT_EQ(child->size(), QSize(32, 48)) << what;
        expectUpright(*child, what + ", child program");
    }
}

TEST(RawDng, IntakeThumbnailDecodesADngEndToEnd)
{
    QTemporaryDir dir;
    // With a preview of 720 pixels: at 1280 it is below the 900 target, so the walker's copy is taken.
    const auto withPreview = Intake::thumbnail(writeDng(dir, "preview.DNG", 6, true), 1280);
    ASSERT_TRUE(withPreview);
    EXPECT_EQ(withPreview->size(), QSize(480, 720));
    expectUpright(*withPreview, "with preview");

    // Reads the file written above, so it has to come after that call. A long side of 300 out of
    // 720 turns the width of 480 into 200.
    const auto small = Intake::thumbnail(dir.filePath("preview.DNG"), 300);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->size(), QSize(200, 300));

    // Without one, LibRaw's development serves: the whole sensor is within the request.
    const auto developed = Intake::thumbnail(writeDng(dir, "bare.dng", 6, false), 1280);
    ASSERT_TRUE(developed);
    EXPECT_EQ(developed->size(), QSize(64, 96));
    expectUpright(*developed, "development");
}

TEST(RawDng, AwkwardFileNamesReachEveryDecoder)
{
    QTemporaryDir dir;
    const RawPhotos::CascadeStages stages = RawPhotos::defaultStages();
    // One name combines a leading dash, which a command line could take for an option, with
    // spaces, quotes and non-ASCII characters.
    const QString path = writeDng(dir, "-婚礼 现场 'one'.dng", 6, true);
    EXPECT_TRUE(RawFilter::properties(path));
    EXPECT_TRUE(stages.embeddedPreview(path, 1280));
    EXPECT_TRUE(stages.embeddedJPEG(path, 1280));
    EXPECT_TRUE(stages.rawFilter(path, 1280));
    // Given as a relative path too: the child always receives the absolute one.
    const QString relative = QDir::current().relativeFilePath(path);
    const auto child = stages.libRawPreview(relative, 1280);
    ASSERT_TRUE(child);
    EXPECT_EQ(child->size(), QSize(32, 48));
}

TEST(RawDng, DevelopmentIsScaledToTheRequest)
{
    QTemporaryDir dir;
    TinyDng::Options options;
    options.scene = TestImages::quadrants(1200, 800);
    const QString path = dir.filePath("larger.dng");
    TestImages::writeFile(path, TinyDng::make(options));
    const RawPhotos::DevelopmentStage develop = RawPhotos::defaultStages().rawFilter;
    struct Case {
        int maxSize;
        QSize expected;
    };
    // 540 is reached by a half-size development (600 pixels) shrunk; 700 needs the full one.
    for (const Case c :
        { Case { 540, { 540, 360 } }, Case { 700, { 700, 467 } }, Case { 4800, { 1200, 800 } } }) {
        const auto development = develop(path, c.maxSize);
        ASSERT_TRUE(development) << c.maxSize;
        // This is the sensor's long side, so it stays 1200 whatever size was requested.
        EXPECT_EQ(development->nativeLongSide, 1200);
        // The short side keeps the ratio 800 / 1200 and is rounded: 700 gives 466.67, so 467. A
        // request of 4800 exceeds the sensor and leaves 1200 x 800.
        EXPECT_EQ(development->image.size(), c.expected) << c.maxSize;
        expectUpright(development->image, "request " + std::to_string(c.maxSize));
    }
}
