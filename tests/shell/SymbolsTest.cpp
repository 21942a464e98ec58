#include "shell/Symbols.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// Every symbol is bundled, tinted as asked, and draws something without filling its square.
TEST(SymbolsTest, EverySymbolDrawsInItsColour)
{
    const QColor gold(214, 170, 90);
    for (const QString &name : Symbols::names()) {
        SCOPED_TRACE(name.toStdString());
        const QPixmap pixmap = Symbols::pixmap(name, 22, gold, 2);
        ASSERT_FALSE(pixmap.isNull());
        EXPECT_EQ(pixmap.deviceIndependentSize(), QSizeF(22, 22));
        const QImage image = pixmap.toImage();
        int drawn = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                if (pixel.alpha() < 200)
                    continue;
                ++drawn;
                EXPECT_NEAR(pixel.red(), gold.red(), 2);
                EXPECT_NEAR(pixel.blue(), gold.blue(), 2);
            }
        }
        const int area = image.width() * image.height();
        EXPECT_GT(drawn, area / 20);
        EXPECT_LT(drawn, area * 3 / 4);
        EXPECT_FALSE(Symbols::icon(name, gold).isNull());
    }
    EXPECT_TRUE(Symbols::pixmap(QStringLiteral("no.such.symbol"), 22, gold).isNull());
}

} // namespace
