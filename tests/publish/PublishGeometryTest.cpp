#include "publish/PublishGeometry.h"
#include "publish/PublishEngine.h"
#include "publish/WatermarkCache.h"

#include "QtPrinters.h"
#include "TestImages.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using PublishEngine::Fit;

void expectRect(const std::optional<QRectF> &actual, const QRectF &expected)
{
    ASSERT_TRUE(actual.has_value());
    EXPECT_NEAR(actual->x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual->y(), expected.y(), 1e-9);
    EXPECT_NEAR(actual->width(), expected.width(), 1e-9);
    EXPECT_NEAR(actual->height(), expected.height(), 1e-9);
}

TEST(PublishGeometryTest, PlacementsInLowerLeftCoordinates)
{
    struct Case {
        const char *name;
        QSizeF picture, canvas;
        Fit fit;
        QList<PublishFaceBox> faces;
        QRectF expected;
    };
    const Case cases[] = {
        { "portrait filled, no faces: 45 px cut at top and bottom", { 3000, 4000 }, { 1080, 1350 },
            Fit::cover, {}, { 0, -45, 1080, 1440 } },
        { "one high face: the top edge meets the canvas top", { 3000, 4000 }, { 1080, 1350 }, Fit::cover,
            { { 0.4, 0.7, 0.2, 0.15 } }, { 0, -90, 1080, 1440 } },
        { "square fit on 9:16: white above and below", { 1000, 1000 }, { 1080, 1920 }, Fit::contain, {},
            { 0, 420, 1080, 1080 } },
        { "contain ignores faces", { 1000, 1000 }, { 1080, 1920 }, Fit::contain, { { 0.9, 0.9, 0.1, 0.1 } },
            { 0, 420, 1080, 1080 } },
        { "the target's own ratio: edge to edge, faces change nothing", { 2160, 2700 }, { 1080, 1350 },
            Fit::cover, { { 0.9, 0.0, 0.1, 0.1 } }, { 0, 0, 1080, 1350 } },
        { "a face at the right: the crop moves right and stops at the edge", { 4000, 3000 }, { 1080, 1080 },
            Fit::cover, { { 0.8, 0.4, 0.1, 0.1 } }, { -360, 0, 1440, 1080 } },
        { "a face right of centre: its centre goes to the canvas centre", { 4000, 3000 }, { 1080, 1080 },
            Fit::cover, { { 0.55, 0.4, 0.1, 0.1 } }, { 540 - 0.6 * 1440, 0, 1440, 1080 } },
        { "a face in the middle: its centre at 62 % of the height", { 3000, 4000 }, { 1080, 1080 },
            Fit::cover, { { 0.4, 0.5, 0.2, 0.1 } }, { 0, 0.62 * 1080 - 0.55 * 1440, 1080, 1440 } },
        { "tall span of faces: the headroom line meets the top", { 3000, 4000 }, { 1080, 1080 }, Fit::cover,
            { { 0.1, 0.1, 0.1, 0.1 }, { 0.5, 0.8, 0.1, 0.1 } }, { 0, -360, 1080, 1440 } },
        { "a face at the bottom: clamped so the canvas stays covered", { 3000, 4000 }, { 1080, 1080 },
            Fit::cover, { { 0.4, 0.0, 0.2, 0.05 } }, { 0, 0, 1080, 1440 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        expectRect(PublishEngine::placement(c.picture, c.canvas, c.fit, c.faces), c.expected);
    }
    EXPECT_FALSE(PublishEngine::placement({ 0.5, 100 }, { 1080, 1080 }, Fit::cover, {}));
    EXPECT_EQ(PublishEngine::flipped(QRectF(0, -90, 1080, 1440), 1350), QRectF(0, 0, 1080, 1440));
}

// A face box of a 4096-pixel-long side, from `start` to `end` pixels along it; the other axis is fixed.
PublishFaceBox across(double start, double end, double h = 0.1)
{
    return { start / 4096, 0.4, (end - start) / 4096, h };
}
PublishFaceBox up(double start, double end)
{
    return { 0.4, start / 4096, 0.1, (end - start) / 4096 };
}

TEST(PublishGeometryTest, FacesWiderThanTheCanvasAreNotCut)
{
    // A 4096 × 1024 picture on a 1024 × 1024 canvas is drawn at its own size: positions are pixels, and
    // the canvas shows the picture's columns -x … -x + 1024.
    struct Case {
        const char *name;
        QList<PublishFaceBox> faces;
        double x;
    };
    const Case cases[] = {
        { "faces narrower than the canvas: their centre goes to the centre",
            { across(1536, 1792), across(2048, 2304) }, 512 - 1920 },
        { "wider: the one whole face nearest the centre, no face cut",
            { across(512, 896), across(1280, 1664), across(2304, 2688), across(3200, 3584) }, -1664 },
        { "wider, two faces as near: the position further left",
            { across(512, 896), across(1280, 1664), across(2432, 2816), across(3200, 3584) }, -1792 },
        { "wider: two whole faces before one nearer the centre",
            { across(512, 896), across(1280, 1536), across(1664, 2048), across(3200, 3584) }, -1280 },
        { "wider, every position cuts a face: the first of the largest is centred",
            { across(256, 1024), across(896, 1664, 0.2), across(1536, 2304, 0.2), across(2176, 2944),
                across(2816, 3840) },
            512 - 1280 },
        { "one subject box wider than the canvas stays centred, never pushed out of the frame",
            { across(1024, 3072) }, -1536 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        expectRect(PublishEngine::placement({ 4096, 1024 }, { 1024, 1024 }, Fit::cover, c.faces),
            { c.x, 0, 4096, 1024 });
    }
    // Upright, with y upward: the headroom line puts the canvas over rows 1216 … 2240, through the middle
    // face; the two upper faces fit together with the picture drawn higher.
    expectRect(PublishEngine::placement({ 1024, 4096 }, { 1024, 1024 }, Fit::cover,
                   { up(512, 768), up(1152, 1408), up(1536, 1792) }),
        { 0, -1152, 1024, 4096 });
}

TEST(PublishGeometryTest, WatermarkOriginsOnTheGrid)
{
    const QSizeF canvas(1080, 1350), drawn(200, 50);
    const double m = 0.035 * 1080; // 37.8
    const QPointF expected[] = {
        { m, 1350 - 50 - m },
        { 440, 1350 - 50 - m },
        { 1080 - 200 - m, 1350 - 50 - m }, //
        { m, 650 },
        { 440, 650 },
        { 1080 - 200 - m, 650 }, //
        { m, m },
        { 440, m },
        { 1080 - 200 - m, m },
    };
    for (qsizetype i = 0; i < 9; ++i) {
        const PublishAnchor anchor = allCases<PublishAnchor>().at(i);
        SCOPED_TRACE(rawValue(anchor).toStdString());
        const QPointF origin = PublishEngine::watermarkOrigin(anchor, drawn, canvas, m);
        EXPECT_NEAR(origin.x(), expected[i].x(), 1e-9);
        EXPECT_NEAR(origin.y(), expected[i].y(), 1e-9);
    }
    // bottomRight: the lower-right corner 37.8 px from the right and the bottom edge.
    const QPointF corner = PublishEngine::watermarkOrigin(PublishAnchor::bottomRight, drawn, canvas, m);
    EXPECT_NEAR(1080 - (corner.x() + drawn.width()), 37.8, 1e-9);
    EXPECT_NEAR(corner.y(), 37.8, 1e-9);
}

TEST(PublishGeometryTest, TextWatermarkSizeAndFace)
{
    const std::optional<PublishEngine::TextWatermark> short_
        = PublishEngine::textWatermark("bexa", 0.18, 1080);
    ASSERT_TRUE(short_);
    EXPECT_NEAR(short_->pixelSize, 34.56, 1e-9);
    EXPECT_LT(short_->size.width(), 194.4);
    EXPECT_GT(short_->size.height(), 34.56);
    const QFontInfo face(short_->font);
    EXPECT_EQ(face.family(), QStringLiteral("Noto Sans CJK SC"));
    EXPECT_EQ(face.styleName(), QStringLiteral("Bold")); // the nearest installed face to semibold

    const std::optional<PublishEngine::TextWatermark> wide
        = PublishEngine::textWatermark("  bexa photography 婚礼摄影\n", 0.18, 1080);
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->text, QStringLiteral("bexa photography 婚礼摄影"));
    EXPECT_LT(wide->pixelSize, 34.56);
    EXPECT_NEAR(wide->size.width(), 194.4, 1e-9);
    // Letter spacing and size scale together: twice the canvas, twice the line box.
    const std::optional<PublishEngine::TextWatermark> twice
        = PublishEngine::textWatermark("bexa photography 婚礼摄影", 0.18, 2160);
    EXPECT_NEAR(twice->size.width(), 388.8, 1e-9);
    EXPECT_NEAR(twice->size.height(), 2 * wide->size.height(), 1e-9);

    EXPECT_FALSE(PublishEngine::textWatermark(" \n\t　", 0.18, 1080));
}

class WatermarkCacheTest : public testing::Test {
protected:
    QString logo(const QString &name, QSize size)
    {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(QColor(255, 0, 0, 255));
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width() / 2; ++x)
                image.setPixelColor(x, y, Qt::transparent);
        const QString path = m_folder.filePath(name);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }

    QTemporaryDir m_folder;
};

TEST_F(WatermarkCacheTest, ShrinksOnceKeepsAlphaAndCachesByPathAndWidth)
{
    const QString path = logo("logo.png", { 400, 100 });
    const double width = 0.18 * 1242; // 223.56
    EXPECT_EQ(WatermarkCache::key(path, width), path + QStringLiteral("#224"));
    EXPECT_EQ(WatermarkCache::key(path, 223.5), path + QStringLiteral("#224")); // halves away from zero
    const std::optional<QImage> cached = WatermarkCache::image(path, width);
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->size(), QSize(224, 56));
    EXPECT_TRUE(cached->hasAlphaChannel());
    EXPECT_EQ(qAlpha(cached->pixel(10, 28)), 0);
    EXPECT_EQ(cached->pixelColor(200, 28), QColor(255, 0, 0));

    // Served from the cache under its key once the file is gone; another width is another entry.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(WatermarkCache::image(path, 224.4)->size(), QSize(224, 56));
    EXPECT_FALSE(WatermarkCache::image(path, 300));

    // Never enlarged.
    const QString small = logo("small.png", { 100, 40 });
    EXPECT_EQ(WatermarkCache::image(small, 500)->size(), QSize(100, 40));
}

// The size a logo is made (and decoded no larger than) for a width: never enlarged. A logo claiming
// 10,000² is decoded at the width it is drawn at, not whole.
TEST_F(WatermarkCacheTest, ALogoIsDecodedAtTheWidthItIsDrawnAt)
{
    struct Case {
        QSize upright;
        double width;
        QSize made;
    };
    const Case cases[] = {
        { { 400, 100 }, 223.56, { 224, 56 } },
        { { 100, 400 }, 223.56, { 100, 400 } },
        { { 10000, 10000 }, 223.56, { 224, 224 } },
        { { 10000, 10 }, 194.4, { 194, 1 } },
    };
    for (const Case &c : cases)
        EXPECT_EQ(WatermarkCache::scaledSize(c.upright, c.width), c.made) << c.upright.width();

    const QString claim = m_folder.filePath("claim.jpg");
    TestImages::writeFile(claim, TestImages::jpegClaiming(10000, 10000));
    const std::optional<QImage> logo = WatermarkCache::decodeLogo(claim, 223.56);
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->size(), QSize(224, 224));

    // A FIFO is no logo, and opening it doesn't wait for a writer.
    const QString fifo = m_folder.filePath("fifo.png");
    TestImages::makeFifo(fifo);
    EXPECT_EQ(
        TestImages::unblocked(fifo, [&] { return WatermarkCache::image(fifo, 200).has_value(); }), false);
}

// Calls that miss the cache while the same logo is being decoded wait for that decode: eight workers at
// one width decode it once, and two widths of one file are never decoded at the same time.
TEST_F(WatermarkCacheTest, ConcurrentMissesOfOneLogoDecodeItOnce)
{
    const QString path = m_folder.filePath("shared.png");
    std::atomic<int> decodes = 0, decoding = 0, overlapping = 0;
    const WatermarkCache::Decode decode = [&](const QString &, double width) -> std::optional<QImage> {
        ++decodes;
        if (++decoding > 1)
            ++overlapping;
        QThread::msleep(100);
        --decoding;
        QImage logo(int(width), 10, QImage::Format_ARGB32_Premultiplied);
        logo.fill(Qt::red);
        return logo;
    };
    std::vector<std::thread> workers;
    std::atomic<int> served = 0;
    for (int i = 0; i < 8; ++i) {
        workers.emplace_back([&, i] {
            const double width = i < 6 ? 200 : 300;
            if (const std::optional<QImage> logo = WatermarkCache::image(path, width, decode);
                logo && logo->width() == int(width))
                ++served;
        });
    }
    for (std::thread &worker : workers)
        worker.join();
    EXPECT_EQ(served.load(), 8);
    EXPECT_EQ(decodes.load(), 2);
    EXPECT_EQ(overlapping.load(), 0);
}

TEST_F(WatermarkCacheTest, FailuresAreNotCached)
{
    const QString path = m_folder.filePath("later.png");
    EXPECT_FALSE(WatermarkCache::image(path, 200));
    QFile broken(path);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    EXPECT_FALSE(WatermarkCache::image(path, 200));
    ASSERT_TRUE(QFile::remove(path));
    logo("later.png", { 400, 100 });
    const std::optional<QImage> now = WatermarkCache::image(path, 200);
    ASSERT_TRUE(now);
    EXPECT_EQ(now->size(), QSize(200, 50));
}

} // namespace
