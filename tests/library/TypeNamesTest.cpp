/*
 * Checks the part of type recognition that works on text alone. A name is folded and cut into
 * tokens, nameType matches hints against it and settles conflicts between them, dominant turns the
 * votes of many samples into one type, and evenlySpaced thins a long list of samples before it is
 * used. The expected values are tables and lists worked out by hand. No test needs a file on disk,
 * because paths and URLs are only taken apart as text.
 */
#include "library/TypeRecognitionInternal.h"

#include <gtest/gtest.h>

using namespace GenreRecognition;
using T = ShootingType;

namespace {

// Both sides of a comparison go through this, so a failed check prints the stored text of the
// type, or "none" where there is no type.
QString text(std::optional<ShootingType> type)
{
    return type ? rawValue(*type) : QStringLiteral("none");
}

// Goes through UCS-4 because a code point above U+FFFF becomes two UTF-16 units, which one QChar
// cannot hold.
QString u32(char32_t c)
{
    return QString::fromUcs4(&c, 1);
}

} // namespace

TEST(TypeNames, FoldingIgnoresCaseWidthAndDiacritics)
{
    // The input is written in full-width letters, which must become ASCII as well as lower case,
    // or an ASCII hint would miss the name.
    EXPECT_EQ(folded(QStringLiteral("Ｗｅｄｄｉｎｇ")), QStringLiteral("wedding"));
    EXPECT_EQ(folded(QStringLiteral("Café PORTRAÏT")), QStringLiteral("cafe portrait"));
    EXPECT_EQ(folded(QStringLiteral("婚礼")), QStringLiteral("婚礼"));
}

TEST(TypeNames, TokensAreRunsOfLettersOrNumbersByCodePoint)
{
    // Hyphen, underscore and space all end a token, and the doubled underscore leaves no empty
    // token behind.
    EXPECT_EQ(tokens(QStringLiteral("pre-wedding__shoot 2024")),
        QStringList({ QStringLiteral("pre"), QStringLiteral("wedding"), QStringLiteral("shoot"),
            QStringLiteral("2024") }));
    EXPECT_EQ(tokens(QStringLiteral("  ..  ")), QStringList());
    // A letter beyond U+FFFF (two UTF-16 units) stays inside its word.
    const QString extension = u32(U'𠀀');
    // Read one UTF-16 unit at a time, the surrogates would not count as letters and would cut the
    // word between a and b.
    EXPECT_EQ(tokens(QStringLiteral("a") + extension + QStringLiteral("b c")),
        QStringList({ QStringLiteral("a") + extension + QStringLiteral("b"), QStringLiteral("c") }));
}

TEST(TypeNames, NameTypeFollowsTheHintsAndTheirConflicts)
{
    // A single ASCII hint must be a whole token, but Chinese hints are found inside a longer run:
    // "张三家庭写真" has no separators and still matches two types. Where several types match, some
    // pairs have a winner or merge into a third type; the pairs without such a rule give no type.
    const struct {
        const char *name;
        std::optional<ShootingType> expected;
    } cases[] = {
        { "Wedding_2024", T::wedding },
        { "wedding2024", std::nullopt }, // one token, no hint
        { "Ｗｅｄｄｉｎｇ", T::wedding },
        { "Pre-Wedding Shoot", T::weddingPortrait }, // phrase "pre wedding" in the token line, and wedding
        { "PRE_WEDDING", T::weddingPortrait },
        { "prewedding", T::weddingPortrait },
        { "Wedding Portraits 2023", T::weddingPortrait },
        { "张三家庭写真", T::family }, // family and portrait
        { "宠物写真", T::animal }, // animal and portrait
        { "淘宝宠物用品", T::commerce }, // commerce and animal
        { "年会婚礼", std::nullopt }, // event and wedding
        { "婚礼花艺", T::wedding },
        { "植物园婚礼", T::wedding }, // wedding drops plant
        { "宝宝写真", T::child }, // child drops portrait
        { "Newborn", T::child },
        { "Headshots", std::nullopt }, // tokens are whole words
        { "headshot", T::portrait },
        { "Product Shoot 01", T::commerce },
        { "productshoot", std::nullopt }, // ASCII phrases are searched in the token line
        { "Sunset at the Beach", T::landscape },
        { "Bird & Flowers", std::nullopt }, // animal and plant both stay
        { "Café", std::nullopt },
        { "DCIM", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto &c : cases)
        EXPECT_EQ(text(nameType(QString::fromUtf8(c.name))), text(c.expected)) << c.name;
}

TEST(TypeNames, LastNameIsTheLastNonEmptyComponent)
{
    EXPECT_EQ(lastName(QStringLiteral("/a/b/底片/")), QStringLiteral("底片"));
    EXPECT_EQ(lastName(QStringLiteral("/a/b/IMG_1.JPG")), QStringLiteral("IMG_1.JPG"));
    EXPECT_EQ(lastName(QStringLiteral("/a//b//")), QStringLiteral("b"));
    // The root has no component that is not empty, so the result is an empty string, as for empty
    // input.
    EXPECT_EQ(lastName(QStringLiteral("/")), QString());
    EXPECT_EQ(lastName(QString()), QString());
}

TEST(TypeNames, DominantNeedsEnoughVotesAndNoTie)
{
    // The total counts samples, including those that cast no vote, so it can exceed the length of
    // the vote list. Six wedding votes of 9 are 0.667 and pass 0.65, while five of 9 are 0.556 and
    // fail.
    const struct {
        QList<ShootingType> votes;
        int total;
        double fraction;
        std::optional<ShootingType> expected;
    } cases[] = {
        { {}, 0, 0.6, std::nullopt },
        { { T::wedding }, 0, 0.6, std::nullopt }, // a total below 1 decides nothing
        { { T::wedding }, 1, 0.65, T::wedding }, // one sample: one vote suffices
        { { T::wedding }, 2, 0.5, std::nullopt }, // more samples: two votes at least
        { { T::wedding, T::wedding }, 2, 0.65, T::wedding },
        { QList<ShootingType>(6, T::wedding) + QList<ShootingType> { T::event }, 9, 0.65, T::wedding },
        { QList<ShootingType>(5, T::wedding), 9, 0.65, std::nullopt },
        { QList<ShootingType>(13, T::wedding), 20, 0.65, T::wedding }, // 0.65 exactly is enough
        { { T::animal, T::animal, T::animal }, 5, 0.6, T::animal }, // 0.6 exactly is enough
        { { T::animal, T::animal }, 3, 0.6, T::animal },
        { { T::animal }, 3, 0.6, std::nullopt },
        { { T::animal, T::animal, T::plant, T::plant }, 4, 0.5, std::nullopt }, // a tie for the top
        { { T::animal, T::animal, T::animal, T::plant, T::plant }, 5, 0.6, T::animal },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(text(dominant(c.votes, c.total, c.fraction)), text(c.expected))
            << c.votes.size() << " votes of " << c.total;
    }
}

TEST(TypeNames, EvenlySpacedKeepsTwelveIncludingFirstAndLast)
{
    // Each file is named after its position in the list, so the checks below can read back which
    // positions were kept.
    const auto urls = [](int n) {
        QList<QUrl> list;
        for (int i = 0; i < n; ++i)
            list.append(QUrl::fromLocalFile(QStringLiteral("/s/%1.jpg").arg(i)));
        return list;
    };
    // A list that does not exceed the limit comes back whole and in order.
    EXPECT_EQ(evenlySpaced(urls(12), 12), urls(12));
    EXPECT_EQ(evenlySpaced(urls(0), 12), urls(0));

    const QList<QUrl> thinned = evenlySpaced(urls(100), 12);
    QList<int> indices;
    for (const QUrl &url : thinned)
        indices.append(url.fileName().section(u'.', 0, 0).toInt());
    // ⌊i × 99 / 11⌋ = 9 i
    EXPECT_EQ(indices, QList<int>({ 0, 9, 18, 27, 36, 45, 54, 63, 72, 81, 90, 99 }));

    // Thirteen is the shortest list that has to lose an entry. For i = 10, 120 / 11 rounds down to
    // 10, and i = 11 gives 12, so only position 11 is left out.
    const QList<QUrl> fromThirteen = evenlySpaced(urls(13), 12);
    QList<int> thirteen;
    for (const QUrl &url : fromThirteen)
        thirteen.append(url.fileName().section(u'.', 0, 0).toInt());
    // ⌊i × 12 / 11⌋
    EXPECT_EQ(thirteen, QList<int>({ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12 }));
}
