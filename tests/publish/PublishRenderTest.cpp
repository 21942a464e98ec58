/*
 * Checks PublishEngine on real pixels: pictures are made in memory or written to a temporary
 * folder, passed through load() or render(), and the resulting bitmap is sampled at a few points
 * or measured with boundingBox(). load() is tried on orientation, size limits, colour spaces and
 * unreadable files, render() on layouts, watermarks and empty input. Expected boxes are worked out
 * in canvas pixels; watermark positions count up from the bottom edge and are then turned into
 * top-left coordinates. No state passes from one test to the next.
 */
#include "publish/PublishEngine.h"
#include "publish/PublishError.h"

#include "QtPrinters.h"
#include "TestImages.h"

#include <QColorSpace>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The box of the pixels that pass `inside`, in top-left coordinates; empty when none does. The pixels are
// read from one copy of the bitmap's memory: Qt fills bitmaps on its own worker threads, which the thread
// sanitizer can't see, and would report (and suppress) every pixel read one by one.
template <class Test> QRect boundingBox(const QImage &image, Test inside)
{
    // RGB32 stores one 32-bit value per pixel, which is what makes the cast of a row to QRgb below
    // valid for a picture of any format.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    std::vector<uchar> bytes(size_t(rgb.sizeInBytes()));
    std::memcpy(bytes.data(), rgb.constBits(), bytes.size());
    // The edges start outside the picture on the opposite sides, so the first pixel that passes
    // sets all four. With no such pixel, right stays -1, which marks the empty result.
    int left = rgb.width(), top = rgb.height(), right = -1, bottom = -1;
    for (int y = 0; y < rgb.height(); ++y) {
        // Rows are found by bytesPerLine() and not by width times four, since a QImage row may end
        // in padding.
        const auto *line
            = reinterpret_cast<const QRgb *>(bytes.data() + size_t(y) * size_t(rgb.bytesPerLine()));
        for (int x = 0; x < rgb.width(); ++x) {
            if (inside(line[x])) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // A QRect made from two points includes both, so right() is the last column inside. Callers
    // that compare with a continuous edge add 1 to right() and bottom().
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The picture carries no colour space, so load() meets it as untagged unless a test sets one.
QImage flat(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

PublishSettings withLayout(PublishFit fit)
{
    PublishSettings settings;
    settings.fit = fit;
    return settings;
}

class PublishRenderTest : public testing::Test {
protected:
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_folder.filePath(name);
        TestImages::writeFile(path, bytes);
        return path;
    }

    QTemporaryDir m_folder;
};

TEST_F(PublishRenderTest, LoadTurnsUprightBoundsTheSizeAndReportsTheFileName)
{
    // Stored landscape with orientation 6: upright it is a portrait whose top-left quadrant is red.
    const QImage upright = TestImages::quadrants(600, 800);
    // The pixels are stored turned for orientation 6 and the tag says so. If load() ignored the
    // tag, both the size and the corner colour below would be wrong.
    const QString turned = write("turned.jpg",
        TestImages::withExifOrientation(TestImages::jpeg(TestImages::storedFor(upright, 6)), 6));
    const QImage loaded = PublishEngine::load(turned, 100);
    EXPECT_EQ(loaded.size(), QSize(600, 800)); // 100 is raised to 1080; smaller pictures are never enlarged
    EXPECT_TRUE(TestImages::near(TestImages::sampleQuadrants(loaded).topLeft, Qt::red));

    const QString big = write("big.png", TestImages::encoded(TestImages::quadrants(6000, 3000), "PNG"));
    // The size limits the longer side and the ratio is kept: 6000 × 3000 at 2484 gives 3000 × 2484
    // / 6000 = 1242 rows. A request of 9000 is cut to 4096, hence 2048 rows.
    EXPECT_EQ(PublishEngine::load(big, 2484).size(), QSize(2484, 1242));
    EXPECT_EQ(PublishEngine::load(big, 9000).size(), QSize(4096, 2048));

    const QString broken = write("broken.jpg", "not a picture");
    try {
        PublishEngine::load(broken, 2000);
        // Reached only if load() returns normally. FAIL() also leaves the test, so the catch block
        // is the one way to go on.
        FAIL() << "no error";
    } catch (const PublishError &error) {
        EXPECT_EQ(error.kind(), PublishError::Kind::unreadable);
        // The message holds the bare file name, although load() was given the full path in the
        // temporary folder.
        EXPECT_EQ(error.message(), QStringLiteral("读不出这张图：broken.jpg"));
    }
    EXPECT_THROW(PublishEngine::load(m_folder.filePath("missing.jpg"), 2000), PublishError);
}

// Each case labels the same numbers with another colour space, encodes them with the profile and
// loads the file back. The expected sRGB colour comes from Qt's own transformation, so no
// converted values are written out here.
TEST_F(PublishRenderTest, OtherColourSpacesAreConvertedToSrgb)
{
    const QColor colour(40, 180, 60);
    struct Case {
        const char *name;
        QColorSpace::NamedColorSpace space;
        std::function<QByteArray(const QImage &)> encode;
        // Largest difference accepted per channel: 1 leaves room for rounding in the PNG and TIFF
        // cases, while JPEG and HEIC lose some precision in coding and get 4 and 6.
        int tolerance;
    };
    const Case cases[] = {
        { "p3.png", QColorSpace::DisplayP3, [](const QImage &i) { return TestImages::encoded(i, "PNG"); },
            1 },
        { "adobe.png", QColorSpace::AdobeRgb, [](const QImage &i) { return TestImages::encoded(i, "PNG"); },
            1 },
        { "p3.jpg", QColorSpace::DisplayP3, [](const QImage &i) { return TestImages::jpeg(i, 95); }, 4 },
        { "adobe.tif", QColorSpace::AdobeRgb, [](const QImage &i) { return TestImages::encoded(i, "TIFF"); },
            1 },
        { "p3.heic", QColorSpace::DisplayP3,
            [](const QImage &i) {
                return TestImages::heic(i, QColorSpace(QColorSpace::DisplayP3).iccProfile());
            },
            6 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QImage tagged = flat({ 64, 64 }, colour);
        // setColorSpace() only attaches the label. The pixel numbers stay 40, 180, 60 but now
        // stand for a different colour.
        tagged.setColorSpace(c.space);
        const QImage loaded = PublishEngine::load(write(c.name, c.encode(tagged)), 1080);
        const QColor expected
            = QColorSpace(c.space).transformationToColorSpace(QColorSpace::SRgb).map(colour);
        const QColor actual = loaded.pixelColor(32, 32);
        // Guards the test itself: if the conversion hardly moved the colour, a load() that ignored
        // the profile would pass the three comparisons below.
        EXPECT_GT(std::abs(expected.red() - colour.red()) + std::abs(expected.green() - colour.green()), 20);
        EXPECT_NEAR(actual.red(), expected.red(), c.tolerance);
        EXPECT_NEAR(actual.green(), expected.green(), c.tolerance);
        EXPECT_NEAR(actual.blue(), expected.blue(), c.tolerance);
    }
    // Untagged pictures are taken as sRGB and left as they are.
    EXPECT_EQ(
        PublishEngine::load(write("plain.png", TestImages::encoded(flat({ 64, 64 }, colour), "PNG")), 1080)
            .pixelColor(5, 5),
        colour);
}

TEST_F(PublishRenderTest, LayoutsOnPixels)
{
    // A portrait quadrant picture filled into 4:5 loses the same strip at the top and the bottom.
    const QImage portrait = TestImages::quadrants(300, 400);
    // Filling takes the larger scale: 1080 / 300 = 3.6 against 1350 / 400 = 3.375. The picture is
    // drawn 1080 × 1440, and the 90 surplus rows are split into 45 at each end.
    const QImage filled = PublishEngine::render(portrait, { 1080, 1350 }, withLayout(PublishFit::fill), {});
    ASSERT_EQ(filled.size(), QSize(1080, 1350));
    EXPECT_EQ(filled.format(), QImage::Format_RGB32);
    // The quadrants meet at 720 of 1440 drawn rows, shifted up by 45: at 675 on the canvas.
    EXPECT_TRUE(TestImages::near(filled.pixelColor(200, 670), Qt::red));
    EXPECT_TRUE(TestImages::near(filled.pixelColor(200, 680), Qt::blue));

    // A square picture fit on 9:16: white bands of 420 px above and below.
    const QImage square = flat({ 500, 500 }, Qt::black);
    // Fitting takes the smaller scale, 1080 / 500 = 2.16, which draws 1080 × 1080 and leaves (1920
    // - 1080) / 2 = 420 rows on either side.
    const QImage fitted = PublishEngine::render(square, { 1080, 1920 }, withLayout(PublishFit::fit), {});
    EXPECT_EQ(boundingBox(fitted, [](QRgb p) { return qRed(p) < 128; }), QRect(0, 420, 1080, 1080));
    EXPECT_EQ(fitted.pixelColor(540, 10), QColor(Qt::white));
}

TEST_F(PublishRenderTest, BlurShowsTheLowerLeftPartFadingAtThePicturesEdges)
{
    // Three upright bands, red, green and blue. Scaled to cover 1080 × 1920 the picture is 1920 wide; the
    // background shows its left 1080 columns: red to 640, then green. A centred one would show blue at
    // the right and green at x 300.
    QImage bands(900, 900, QImage::Format_RGB32);
    // Each temporary QPainter ends with its statement. That matters because an image can have one
    // active painter at a time, and the painting must be over before render() reads it.
    QPainter(&bands).fillRect(0, 0, 300, 900, Qt::red);
    QPainter(&bands).fillRect(300, 0, 300, 900, Qt::green);
    QPainter(&bands).fillRect(600, 0, 300, 900, Qt::blue);
    const QImage blurred = PublishEngine::render(bands, { 1080, 1920 }, withLayout(PublishFit::blur), {});
    ASSERT_EQ(blurred.size(), QSize(1080, 1920));
    // The contained picture itself: 1080 × 1080 at y 420.
    EXPECT_TRUE(TestImages::near(blurred.pixelColor(1000, 960), Qt::blue));
    // The background band above it.
    const QColor left = blurred.pixelColor(300, 200), right = blurred.pixelColor(1000, 200);
    EXPECT_TRUE(TestImages::near(left, Qt::red)) << left.name().toStdString();
    EXPECT_TRUE(TestImages::near(right, Qt::green)) << right.name().toStdString();
    // The left, top and bottom edges lie on the scaled picture's borders and fade toward white; the
    // right edge is inside the picture and doesn't.
    EXPECT_GT(blurred.pixelColor(0, 200).green(), 90);
    // At x 300 the background is the red band, whose green is 0, so a green above 90 here shows
    // white mixed in.
    EXPECT_GT(blurred.pixelColor(300, 0).green(), 90);
    EXPECT_GT(blurred.pixelColor(300, 1919).green(), 90);
    // The green band has neither red nor blue. White mixed in would raise both, so two low values
    // show that this edge doesn't fade.
    EXPECT_LT(blurred.pixelColor(1079, 200).red(), 40);
    EXPECT_LT(blurred.pixelColor(1079, 200).blue(), 40);
}

TEST_F(PublishRenderTest, LogoAtEachAnchorHasTheTablesBox)
{
    QImage red(100, 40, QImage::Format_ARGB32);
    red.fill(Qt::red);
    PublishSettings settings;
    settings.watermark.kind = WatermarkConfig::Kind::image;
    settings.watermark.imagePath = m_folder.filePath("logo.png");
    ASSERT_TRUE(red.save(*settings.watermark.imagePath));
    settings.watermark.opacity = 1;
    settings.watermark.scale = 0.2; // 216 px wide on 1080, the 100 px logo enlarged in the drawing
    // The expected box by hand: 0.2 × 1080 = 216 wide, 216 × 40 / 100 = 86.4 high, and a margin of
    // 37.8, which is 0.035 of the canvas width. The margin isn't set above, so this number has to
    // agree with the default.
    const double W = 1080, H = 1350, dw = 216, dh = 86.4, m = 37.8;
    const QImage black = flat({ 400, 500 }, Qt::black);
    for (const PublishAnchor anchor : allCases<PublishAnchor>()) {
        SCOPED_TRACE(rawValue(anchor).toStdString());
        settings.watermark.anchor = anchor;
        const QImage output = PublishEngine::render(black, { 1080, 1350 }, settings, {});
        const QRect box = boundingBox(output, [](QRgb p) { return qRed(p) > 128 && qGreen(p) < 100; });
        // Relies on the anchors being numbered row by row from the top left. middleRight is 5,
        // which gives column 2 and row 1.
        const int column = int(anchor) % 3, row = int(anchor) / 3;
        const double x = column == 0 ? m : column == 1 ? (W - dw) / 2 : W - dw - m;
        // Counted from the bottom edge up. For the top row it is 1350 - 86.4 - 37.8 = 1225.8, and
        // the next line turns that back into a top of 37.8.
        const double yUp = row == 0 ? H - dh - m : row == 1 ? (H - dh) / 2 : m;
        const double top = H - yUp - dh;
        EXPECT_NEAR(box.left(), x, 1);
        EXPECT_NEAR(box.right() + 1, x + dw, 1);
        EXPECT_NEAR(box.top(), top, 1);
        EXPECT_NEAR(box.bottom() + 1, top + dh, 1);
    }
}

TEST_F(PublishRenderTest, TextStaysInsideItsLineBox)
{
    // Scale and margin stay at their defaults, while 0.18 and 37.8 are written out below. A change
    // of either default has to be repeated there.
    PublishSettings settings;
    settings.watermark.kind = WatermarkConfig::Kind::text;
    settings.watermark.text = QStringLiteral("bexa 摄影");
    settings.watermark.opacity = 1;
    const QImage black = flat({ 400, 500 }, Qt::black);
    for (const PublishAnchor anchor :
        { PublishAnchor::bottomRight, PublishAnchor::center, PublishAnchor::topLeft }) {
        SCOPED_TRACE(rawValue(anchor).toStdString());
        settings.watermark.anchor = anchor;
        const QImage output = PublishEngine::render(black, { 1080, 1350 }, settings, {});
        const std::optional<PublishEngine::TextWatermark> mark
            = PublishEngine::textWatermark(settings.watermark.text, 0.18, 1080);
        ASSERT_TRUE(mark);
        const QPointF origin = PublishEngine::watermarkOrigin(anchor, mark->size, { 1080, 1350 }, 37.8);
        // watermarkOrigin() answers in coordinates that run up from the bottom, whereas the
        // measured box runs down from the top. Without the flip, only a centred mark would match.
        const QRectF line = PublishEngine::flipped(QRectF(origin, mark->size), 1350);
        const QRect white
            = boundingBox(output, [](QRgb p) { return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200; });
        ASSERT_FALSE(white.isEmpty());
        EXPECT_TRUE(line.adjusted(-1, -1, 1, 1).contains(QRectF(white))) << white.x() << "," << white.y();
        // The containment check alone would accept a tiny mark, so the drawn letters must also
        // span most of the line.
        EXPECT_GT(white.width(), line.width() * 0.8);
    }
}

TEST_F(PublishRenderTest, WatermarkTextIsDrawnAsOneLineOfVisibleCharacters)
{
    // Input and drawn text. Tabs and line or page breaks turn into one space, \r\n counting as a
    // single break; other control characters and the direction marks vanish without a space, so
    // "nul" and "x" close up to "nulx".
    const std::pair<QString, QString> cases[] = {
        { QString::fromUtf8("\u202Eevil\u0001 mark"), "evil mark" },
        { "a\tb\nc\r\nd\re\u2028f\u2029g\u0085h\u000Bi\u000Cj", "a b c d e f g h i j" },
        { QString("nul") + QChar(0) + "\u001F\u007F\u0080\u009Fx", "nulx" },
        { "\u061C\u200E\u200F\u202A\u202B\u202C\u202D\u2066\u2067\u2068\u2069摄影", "摄影" },
        // Trimmed once cleaned; marks that change nothing in the order stay (a joiner, a non-joiner).
        { "\n\u200F bexa\t", "bexa" },
        { QString::fromUtf8("👨‍👩‍👧 a\u200Cb"),
            QString::fromUtf8("👨‍👩‍👧 a\u200Cb") },
        { "\u202E\t\r\n", {} },
    };
    for (const auto &[text, drawn] : cases) {
        const std::optional<PublishEngine::TextWatermark> mark
            = PublishEngine::textWatermark(text, 0.18, 1080);
        // When cleaning leaves nothing there is no mark, which is compared here as empty text.
        EXPECT_EQ(mark ? mark->text : QString(), drawn) << text.toStdString();
    }

    // The settings keep the text as typed; the drawing is the cleaned text's.
    PublishSettings typed, clean;
    typed.watermark.kind = clean.watermark.kind = WatermarkConfig::Kind::text;
    typed.watermark.text = QString::fromUtf8("\u202Eevil\u0001 mark");
    clean.watermark.text = QStringLiteral("evil mark");
    // Copied before the render, so that the last comparison would notice cleaned text written back
    // into the settings.
    const PublishSettings stored = typed;
    const QImage grey = flat({ 400, 500 }, Qt::gray);
    EXPECT_EQ(PublishEngine::render(grey, { 1080, 1350 }, typed, {}),
        PublishEngine::render(grey, { 1080, 1350 }, clean, {}));
    EXPECT_EQ(typed, stored);
}

TEST_F(PublishRenderTest, NothingToDrawLeavesNoWatermarkAndNoError)
{
    const QImage grey = flat({ 400, 500 }, Qt::gray);
    const QImage plain = PublishEngine::render(grey, { 1080, 1350 }, PublishSettings {}, {});
    struct Case {
        const char *name;
        std::function<void(WatermarkConfig &)> set;
    };
    const Case cases[] = {
        { "kind none", [](WatermarkConfig &w) { w.kind = WatermarkConfig::Kind::none; } },
        { "opacity 0", [](WatermarkConfig &w) { w.opacity = 0; } },
        { "negative scale", [](WatermarkConfig &w) { w.scale = -0.1; } },
        { "blank text", [](WatermarkConfig &w) { w.text = QStringLiteral(" \n "); } },
        { "only control characters", [](WatermarkConfig &w) { w.text = QStringLiteral("\u202E\u0001"); } },
        { "logo without a path", [](WatermarkConfig &w) { w.kind = WatermarkConfig::Kind::image; } },
        { "missing logo",
            [&](WatermarkConfig &w) {
                w.kind = WatermarkConfig::Kind::image;
                w.imagePath = m_folder.filePath("missing.png");
            } },
        { "opacity 0 on a logo",
            [&](WatermarkConfig &w) {
                w.kind = WatermarkConfig::Kind::image;
                // A picture that exists, so that the opacity is what keeps it from being drawn and
                // not a failed load.
                w.imagePath = QStringLiteral(SV_FIXTURES_DIR "/faces/astronaut.jpg");
                w.opacity = 0;
            } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PublishSettings settings;
        // Starts from a text watermark with the default text, which would be drawn. Each case then
        // takes away one thing the drawing needs.
        settings.watermark.kind = WatermarkConfig::Kind::text;
        c.set(settings.watermark);
        EXPECT_EQ(PublishEngine::render(grey, { 1080, 1350 }, settings, {}), plain);
    }
}

TEST_F(PublishRenderTest, AnEmptyPictureGivesAWhiteCanvas)
{
    // An empty picture is accepted even by the blur layout, which otherwise draws the picture
    // twice. A canvas without width, below, is an error.
    const QImage output = PublishEngine::render(QImage(), { 1080, 1080 }, withLayout(PublishFit::blur), {});
    ASSERT_EQ(output.size(), QSize(1080, 1080));
    EXPECT_EQ(boundingBox(output, [](QRgb p) { return p != qRgb(255, 255, 255); }), QRect());
    EXPECT_THROW(PublishEngine::render(QImage(), { 0, 1080 }, PublishSettings {}, {}), PublishError);
}

} // namespace
