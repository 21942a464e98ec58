/*
 * Paints the known symbols into small transparent images and counts the solid pixels to see that
 * the drawing has the right colour and a sensible extent.
 */
#include "shell/Symbols.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Every symbol paints something in its colour, without filling its whole square; an unknown name paints
// nothing.
TEST(SymbolsTest, EverySymbolDrawsInItsColour)
{
    const QColor gold(214, 170, 90);
    // The image starts fully transparent, so a pixel with any alpha was painted by the symbol. The
    // painter is ended before the image is returned, as it must not be active on it any longer.
    auto draw = [&gold](const QString &name) {
        QImage image(44, 44, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        Symbols::paint(painter, name, QRectF(0, 0, 44, 44), gold);
        painter.end();
        return image;
    };
    // Keeps the loop below from passing on an empty or shortened list.
    ASSERT_GE(Symbols::names().size(), 18);
    for (const QString &name : Symbols::names()) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(Symbols::known(name));
        const QImage image = draw(name);
        int drawn = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // Skips untouched pixels and soft edges. Colours are stored multiplied by alpha,
                // so reading them back rounds, hence the tolerance of 2 below.
                if (pixel.alpha() < 250)
                    continue;
                ++drawn;
                EXPECT_NEAR(pixel.red(), gold.red(), 2);
                EXPECT_NEAR(pixel.blue(), gold.blue(), 2);
            }
        }
        // For 44 × 44 the area is 1936, so a symbol must have more than 96 solid pixels and fewer
        // than 1452.
        const int area = image.width() * image.height();
        EXPECT_GT(drawn, area / 20);
        EXPECT_LT(drawn, area * 3 / 4);
        EXPECT_FALSE(Symbols::icon(name, gold, 16).isNull());
    }
    EXPECT_FALSE(Symbols::known(QStringLiteral("no.such.symbol")));
    const QImage nothing = draw(QStringLiteral("no.such.symbol"));
    for (int y = 0; y < nothing.height(); ++y) {
        for (int x = 0; x < nothing.width(); ++x)
            ASSERT_EQ(nothing.pixelColor(x, y).alpha(), 0);
    }
}

} // namespace
