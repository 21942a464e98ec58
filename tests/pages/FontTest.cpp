#include "shell/TextStyle.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace {

// The families the glyphs of `text` are actually drawn from, fallbacks included.
QStringList drawnFamilies(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList families;
    for (const QGlyphRun &run : layout.glyphRuns())
        families.append(run.rawFont().familyName());
    return families;
}

} // namespace

// These tests run under LANG=C (see CMakeLists.txt), where fontconfig alone would draw Han text in the
// Japanese face.
TEST(InterfaceFontTest, ChineseIsDrawnInTheSimplifiedFaceWhateverTheLocale)
{
    ASSERT_EQ(qgetenv("LANG"), "C") << "run under LANG=C, as ctest does";
    for (const TextStyle style : { TextStyle::title2, TextStyle::headline, TextStyle::body,
             TextStyle::callout, TextStyle::subheadline, TextStyle::caption, TextStyle::caption2 }) {
        SCOPED_TRACE(int(style));
        const QFont font = textFont(style);
        EXPECT_EQ(QFontInfo(font).family(), interfaceFamily);
        // 骨 and 写 are drawn differently in the Japanese and Chinese faces.
        EXPECT_EQ(
            drawnFamilies(QStringLiteral("骨写真 · 暂停筛选 12/300"), font), QStringList { interfaceFamily });
    }
    EXPECT_EQ(QFontInfo(systemFont(36, QFont::DemiBold)).family(), interfaceFamily);
}

TEST(InterfaceFontTest, CountsUseEqualWidthDigits)
{
    const QFont font = monospacedDigitFont(13);
    EXPECT_EQ(QFontInfo(font).family(), monospacedFamily);
    EXPECT_EQ(drawnFamilies(QStringLiteral("120 / 300 张"), font), QStringList { monospacedFamily });
    const QFontMetricsF metrics(font);
    EXPECT_EQ(
        metrics.horizontalAdvance(QStringLiteral("111")), metrics.horizontalAdvance(QStringLiteral("888")));
}
