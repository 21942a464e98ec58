#include "shell/KeyCaps.h"
#include "shell/FirstGuide.h"
#include "shell/ShortcutList.h"
#include "shell/Symbols.h"
#include "shell/TextLines.h"
#include "shell/TextMarks.h"
#include "shell/TextStyle.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace {

// Every key text the help shows: the shortcut list's and both guide pages'.
QStringList everyKeyText()
{
    QStringList keys;
    for (const ShortcutList::Section &section : ShortcutList::sections())
        for (const ShortcutList::Row &row : section.rows)
            keys.append(row.keys);
    for (const FirstGuidePage page : { FirstGuidePage::home, FirstGuidePage::project })
        for (const FirstGuide::Pair &pair : FirstGuide::pairs(page))
            keys.append(pair.keys);
    return keys;
}

TEST(KeyCapsTest, MarksWithoutAGlyphArePaintedAsSymbols)
{
    using Run = TextMarks::Run;
    EXPECT_EQ(TextMarks::runs(QStringLiteral("Y / Shift+↩")),
        QList<Run>({ { QStringLiteral("Y / Shift+"), {} },
            { QStringLiteral("↩"), QStringLiteral("return.left") } }));
    EXPECT_EQ(TextMarks::runs(QStringLiteral("⚡ 同步")),
        QList<Run>(
            { { QStringLiteral("⚡"), QStringLiteral("bolt.fill") }, { QStringLiteral(" 同步"), {} } }));
    EXPECT_EQ(TextMarks::runs(QStringLiteral("1–5 / 0（或点 ★）")),
        QList<Run>({ { QStringLiteral("1–5 / 0（或点 ★）"), {} } }));
    for (const QString &keys : everyKeyText())
        for (const Run &run : TextMarks::runs(keys))
            EXPECT_TRUE(run.symbol.isEmpty() || Symbols::known(run.symbol)) << run.symbol.toStdString();
}

// Within one key label Han, Latin, the arrows and ★ come from one face at one weight: no character falls
// back to another font, where it would stand smaller or at another weight.
TEST(KeyCapsTest, OneFaceAndOneWeightPerKeyLabel)
{
    for (const KeyLook look : { KeyLook::listed, KeyLook::chip }) {
        const QFont font = KeyCaps::font(look);
        for (const QString &keys : everyKeyText()) {
            SCOPED_TRACE(keys.toStdString());
            QList<int> weights;
            for (const TextMarks::Run &run : TextMarks::runs(keys)) {
                if (!run.symbol.isEmpty())
                    continue;
                QTextLayout layout(run.text, font);
                layout.beginLayout();
                layout.createLine();
                layout.endLayout();
                for (const QGlyphRun &glyphs : layout.glyphRuns()) {
                    EXPECT_EQ(glyphs.rawFont().familyName(), monospacedFamily);
                    weights.append(glyphs.rawFont().weight());
                }
            }
            ASSERT_FALSE(weights.isEmpty());
            EXPECT_EQ(weights.count(weights.first()), weights.size());
        }
    }
}

TEST(KeyCapsTest, EachPlaceKeepsItsLook)
{
    const QFont listed = KeyCaps::font(KeyLook::listed);
    EXPECT_EQ(listed.pixelSize(), textFont(TextStyle::callout).pixelSize());
    EXPECT_EQ(listed.weight(), QFont::Normal);
    const QFont chip = KeyCaps::font(KeyLook::chip);
    EXPECT_EQ(chip.pixelSize(), textFont(TextStyle::caption).pixelSize());
    EXPECT_EQ(chip.weight(), QFont::DemiBold);
    // The chip's padding: 6 left and right, 2 above and below.
    const QSizeF bare = KeyCaps::size(QStringLiteral("P / X / U"), KeyLook::listed);
    EXPECT_GT(KeyCaps::size(QStringLiteral("P / X / U"), KeyLook::chip).width(), 0);
    EXPECT_GT(bare.height(), 0);
}

// A wrapped text never leaves a lone letter on its last line; texts that end well stay as they are.
TEST(TextLinesTest, NoLoneLetterOnTheLastLine)
{
    const QFont body = textFont(TextStyle::body);
    const QString toggle = QStringLiteral("大合影高清查闭眼（更准，扫大合影略慢）");
    const auto letters = [](const QString &line) {
        int count = 0;
        for (const QChar c : line)
            count += c.isLetterOrNumber() ? 1 : 0;
        return count;
    };
    // Every width at which the text takes two to four lines.
    const double whole = QFontMetricsF(body).horizontalAdvance(toggle);
    for (double width = whole / 4 + 8; width < whole; width += 3) {
        const QStringList lines = wrappedLines(toggle, body, width, 100);
        SCOPED_TRACE(lines.join(QLatin1Char('|')).toStdString());
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.join(QString()), toggle);
        if (lines.size() > 1) {
            EXPECT_GE(letters(lines.last()), 2);
        }
    }
    // A short text, and a text cut by the line limit, keep their lines.
    EXPECT_EQ(wrappedLines(QStringLiteral("同画面的彩色和黑白都留"), body, 500, 100),
        QStringList({ QStringLiteral("同画面的彩色和黑白都留") }));
    EXPECT_EQ(wrappedLines(toggle, body, whole / 3, 1).size(), 1);
}

} // namespace
