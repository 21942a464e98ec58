/*
 * Pins down the zoom view's rules as plain functions, with no window and no desk. One table feeds
 * key readings to ZoomKeys::action and compares the answers, so a key that is not taken is checked
 * as strictly as one that acts. The other tests call ZoomViewRules for the texts, the photos to
 * read ahead, the list left after an exclusion and the file a preview comes from. The tests share
 * no state, so a new case is one more row in its table.
 */
#include "sheets/ZoomKeys.h"
#include "sheets/ZoomViewRules.h"
#include "shell/ReviewKey.h"

#include "KeyReadings.h"

#include <gtest/gtest.h>

namespace {

using ZoomKeys::Act;
using ZoomKeys::Action;

using namespace KeyReadings;

// Leaves colour and rating at their defaults, so a row that needs either one spells the Action
// out.
Action act(Act what)
{
    return Action { .act = what };
}

} // namespace

// Modifiers decide between rows that share a key: "0" alone clears the rating while alt-0 removes
// the label, and "z" alone toggles the zoom while ctrl-z undoes. In these readings ctrl is
// `command` and meta is `control`.
TEST(ZoomKeysTest, EachKeyMeetsTheFirstRowThatApplies)
{
    struct Case {
        const char *what;
        ReviewKey key;
        // False when there is no photo to act on: space still closes the view, but a letter such
        // as "p" does nothing.
        bool showing;
        // An empty Action means the key is not taken and can go on to a button, as the arrows and
        // Esc do. Act::ignore differs: the key is taken, but nothing happens.
        Action expected;
    };
    const Case cases[] = {
        { "space closes", key(" ", none, ReviewKey::space), true, act(Act::close) },
        { "a held space is taken, once closed", key(" ", none, ReviewKey::space, true), true,
            act(Act::ignore) },
        { "shift-space is not taken", key(" ", shift, ReviewKey::space), true, {} },
        { "space closes with no photo", key(" ", none, ReviewKey::space), false, act(Act::close) },
        { "nothing else acts with no photo", key("p"), false, {} },
        { "alt-0 removes the label", key("0", option), true, Action { .act = Act::setColor } },
        { "alt-3 is yellow", key("3", option), true,
            Action { .act = Act::setColor, .color = FinderColor::yellow } },
        { "alt-7 is grey", key("7", option), true,
            Action { .act = Act::setColor, .color = FinderColor::gray } },
        { "alt-8 is not taken", key("8", option), true, {} },
        { "ctrl-shift-r renames", key("r", shift | command), true, act(Act::rename) },
        { "shift-r is not taken", key("r", shift), true, {} },
        { "ctrl-z undoes", key("z", command), true, act(Act::undo) },
        { "+ zooms in", key("+"), true, act(Act::zoomIn) },
        { "ctrl-+ zooms in", key("+", command), true, act(Act::zoomIn) },
        { "alt-+ zooms in", key("+", option), true, act(Act::zoomIn) },
        { "shift-= zooms in", key("=", shift), true, act(Act::zoomIn) },
        { "ctrl-= is not taken", key("=", command), true, {} },
        { "= zooms in", key("="), true, act(Act::zoomIn) },
        { "- zooms out", key("-"), true, act(Act::zoomOut) },
        { "meta-p is not taken", key("p", control), true, {} },
        { "g closes", key("g"), true, act(Act::close) },
        { "f toggles full screen", key("f"), true, act(Act::fullScreen) },
        { "z toggles the zoom", key("z"), true, act(Act::toggleZoom) },
        { "h is the hand", key("h"), true, act(Act::hand) },
        { "l toggles the loupe", key("l"), true, act(Act::toggleLoupe) },
        { "p keeps", key("p"), true, act(Act::keep) },
        { "x excludes", key("x"), true, act(Act::exclude) },
        { "u sends to review", key("u"), true, act(Act::review) },
        { "0 clears the rating", key("0"), true, Action { .act = Act::rate, .rating = 0 } },
        { "5 rates five", key("5"), true, Action { .act = Act::rate, .rating = 5 } },
        { "6 is not taken", key("6"), true, {} },
        { "the left arrow goes on to its button", key("", none, ReviewKey::left), true, {} },
        { "the right arrow goes on to its button", key("", none, ReviewKey::right), true, {} },
        { "Esc goes on to its button", key("", none, ReviewKey::escape), true, {} },
        { "an unknown key", key("q"), true, {} },
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZoomKeys::action(c.key, c.showing), c.expected) << c.what;
}

TEST(ZoomViewRulesTest, FitLabelsCountersAndSizes)
{
    EXPECT_EQ(ZoomViewRules::fitLabel(1), QStringLiteral("适应"));
    EXPECT_EQ(ZoomViewRules::fitLabel(1.25), QStringLiteral("125%"));
    // 1.004 rounds to 100 but is not 1, so it reads as a percentage and not as the word for fit.
    EXPECT_EQ(ZoomViewRules::fitLabel(1.004), QStringLiteral("100%"));
    // 1.125 × 100 = 112.5; rounding halves to even would give 112.
    EXPECT_EQ(ZoomViewRules::fitLabel(1.125), QStringLiteral("113%")) << "halves away from zero";
    EXPECT_EQ(ZoomViewRules::fitLabel(8), QStringLiteral("800%"));
    // The index counts from 0 and the text from 1, so index 2 reads as 3.
    EXPECT_EQ(ZoomViewRules::counterText(2, 5), QStringLiteral("3 / 5"));
    EXPECT_EQ(ZoomViewRules::counterAccessibleName(2, 5), QStringLiteral("第 3 张，共 5 张"));

    Photo photo;
    photo.path = QStringLiteral("a/IMG_1.cr3");
    photo.width = 6000;
    photo.height = 4000;
    // The format is the path's suffix in capitals: cr3 gives CR3.
    EXPECT_EQ(ZoomViewRules::sizeLine(photo), QStringLiteral("6000 × 4000 · CR3"));
}

// Up to two photos after the index come first, then up to two before it, each pair from the
// nearest outwards.
TEST(ZoomViewRulesTest, NeighboursAreWarmedNearestFirstWithinTheList)
{
    struct Case {
        int index;
        int count;
        QList<int> expected;
    };
    // Positions outside the list drop out: for index 1 of 2, the candidates 2, 3 and -1 go, which
    // leaves 0.
    const Case cases[] = {
        { 0, 5, { 1, 2 } },
        { 2, 5, { 3, 4, 1, 0 } },
        { 4, 5, { 3, 2 } },
        { 1, 2, { 0 } },
        { 0, 1, {} },
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZoomViewRules::neighbours(c.index, c.count), c.expected) << c.index << " of " << c.count;
}

TEST(ZoomViewRulesTest, ExcludingLeavesTheListAndShowsTheNextPhoto)
{
    const QList<QString> five { "a", "b", "c", "d", "e" };
    using Advance = ZoomViewRules::Advance;
    // The index stays at 2, because "d" slides into the place of "c".
    EXPECT_EQ(ZoomViewRules::advanceWithout(five, 2), (Advance { { "a", "b", "d", "e" }, 2 }));
    // With the last photo gone, index 4 would lie past the end of four, so it steps back to 3.
    EXPECT_EQ(ZoomViewRules::advanceWithout(five, 4), (Advance { { "a", "b", "c", "d" }, 3 }));
    EXPECT_EQ(ZoomViewRules::advanceWithout(five, 0), (Advance { { "b", "c", "d", "e" }, 0 }));
    EXPECT_EQ(ZoomViewRules::advanceWithout({ "a" }, 0), std::nullopt) << "the only photo closes the view";
    // An index past the end gives no answer, and nothing is removed.
    EXPECT_EQ(ZoomViewRules::advanceWithout(five, 5), std::nullopt);
}

TEST(ZoomViewRulesTest, TheChosenFormatPicksTheOriginalAndOnlyTheOwnFileHasTheScanPreview)
{
    WeddingJob job;
    // The root ends in a slash and the photo paths are relative to it, so each expected original
    // is the two joined.
    job.root = QUrl::fromLocalFile(QStringLiteral("/shoot/"));
    Photo raw;
    raw.path = QStringLiteral("day/IMG_1.CR3");
    raw.size = 30;
    raw.modified = 100;
    raw.fingerprint = 7;
    // Size 5 and date 101 differ from the photo's own 30 and 100, so the checks at the end can
    // tell whose values were used.
    raw.rawCompanion = OriginalFile { QStringLiteral("day/IMG_1.JPG"), 5, 101 };
    Photo single;
    single.path = QStringLiteral("day/IMG_2.jpg");
    const QUrl scan = QUrl::fromLocalFile(QStringLiteral("/data/scan/1.jpg"));

    struct Case {
        const char *what;
        Photo photo;
        std::optional<QString> format;
        QString original;
        std::optional<QString> scanned;
    };
    const Case cases[] = {
        { "no format: the own file", raw, std::nullopt, "/shoot/day/IMG_1.CR3", "/data/scan/1.jpg" },
        { "JPG on the pair: its JPEG, no scan preview", raw, "JPG", "/shoot/day/IMG_1.JPG", std::nullopt },
        { "CR3 on the pair: the own file", raw, "CR3", "/shoot/day/IMG_1.CR3", "/data/scan/1.jpg" },
        { "JPG on a lower-case jpg", single, "JPG", "/shoot/day/IMG_2.jpg", "/data/scan/1.jpg" },
        { "a format the photo lacks: its own file", single, "DNG", "/shoot/day/IMG_2.jpg",
            "/data/scan/1.jpg" },
    };
    for (const Case &c : cases) {
        const PreviewSource source = ZoomViewRules::previewSource(job, c.photo, c.format, scan);
        EXPECT_EQ(source.original, c.original) << c.what;
        EXPECT_EQ(source.scanned, c.scanned) << c.what;
    }
    const PreviewSource jpeg = ZoomViewRules::previewSource(job, raw, QStringLiteral("JPG"), scan);
    EXPECT_EQ(jpeg.bytes, 5) << "the size and date are the companion's";
    EXPECT_EQ(jpeg.modified, 101);
    EXPECT_EQ(jpeg.fingerprint, 7u) << "the fingerprint is the photo's";
}
