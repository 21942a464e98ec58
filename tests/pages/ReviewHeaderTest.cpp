/*
 * Checks the texts, notices and delivery buttons that reviewHeaderItems computes from a job, the
 * number kept and the last delivery, without a window. Each table row changes a fresh job of
 * twelve photos and states only how its header differs from the plain one, and whole headers are
 * compared, so an item that appears unasked fails too. A separate test runs under a grouping
 * locale to show that the numbers stay plain digits.
 */
#include "pages/ReviewHeaderItems.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A job of `count` photos, `unreadable` of them not read.
WeddingJob photos(int count, int unreadable = 0)
{
    WeddingJob job;
    for (int i = 0; i < count; ++i) {
        Photo photo;
        photo.path = QStringLiteral("IMG_%1.JPG").arg(i);
        // The unreadable photos are the first ones: photos(12345, 1234) marks IMG_0 to IMG_1233.
        if (i < unreadable)
            photo.error = QStringLiteral("无法读取");
        job.photos.append(photo);
    }
    return job;
}

// In the expected texts `count` is the target, the cap or the lower end of a range, while `upper`
// shows up for a range alone.
Rules quantity(QuantityMode mode, int count = 600, int upper = 650)
{
    Rules rules;
    rules.quantity = mode;
    rules.count = count;
    rules.upper = upper;
    return rules;
}

// Builds the record of a delivery with the given numbers of failed files and of files with a
// warning. Both maps number their files from 0, so attempt(2, 3) has IMG_0 and IMG_1 in both; the
// header counts each map by itself.
Delivery::Attempt attempt(int failures, int warnings)
{
    Delivery::Attempt attempt;
    attempt.location = QUrl::fromLocalFile(QStringLiteral("/delivery/照片交付-20240501-120000"));
    for (int i = 0; i < failures; ++i)
        attempt.failures[QStringLiteral("IMG_%1.CR3").arg(i)] = QStringLiteral("源文件不存在");
    for (int i = 0; i < warnings; ++i)
        attempt.warnings[QStringLiteral("IMG_%1.CR3").arg(i)] = QStringLiteral("无法写入颜色标记");
    return attempt;
}

// Everything but the item under test is the same for every row: 12 photos analysed, 588 kept, unlimited.
struct HeaderCase {
    const char *name;
    // Applied to a fresh job just before the header is computed.
    std::function<void(WeddingJob &)> job;
    int kept = 588;
    // The folder of the finished delivery. Without it the header offers neither retry nor reveal,
    // whatever lastAttempt holds.
    std::optional<QUrl> result;
    std::optional<Delivery::Attempt> lastAttempt;
    std::function<void(ReviewHeaderItems &)> expected; // the items that differ from the plain header's
};

TEST(ReviewHeaderTest, ItemsByCase)
{
    const QUrl folder = QUrl::fromLocalFile(QStringLiteral("/delivery/照片交付-20240501-120000"));
    const auto none = [](WeddingJob &) {};
    // The rules are captured by value because the returned function outlives the argument.
    const auto rules = [](const Rules &rules) { return [rules](WeddingJob &job) { job.rules = rules; }; };
    // `used` has three states: unset and true both let a written note show its menu, false hides
    // it.
    const auto note = [](const QString &note, std::optional<bool> used) {
        return [note, used](WeddingJob &job) {
            job.rules.note = note;
            job.rules.usesNote = used;
        };
    };
    using Notice = ReviewHeaderItems::Notice;
    using Reveal = ReviewHeaderItems::Reveal;
    // The second member of a Notice is the number of alternates to look for. Where it is set the
    // header can offer them, and where it is empty the notice is only text. Shortfalls set it,
    // overshoots do not, and a number that is met, or lies within the range, gives no notice at
    // all.
    const HeaderCase cases[] = {
        { "a plain header", none, 588, {}, {}, [](ReviewHeaderItems &) {} },
        { "one unreadable photo", [](WeddingJob &job) { job.photos[3].error = QStringLiteral("无法读取"); },
            588, {}, {},
            [](ReviewHeaderItems &items) { items.unreadable = QStringLiteral("1 张读取失败"); } },
        { "a target short of photos asks for alternates", rules(quantity(QuantityMode::target)), 588, {}, {},
            [](ReviewHeaderItems &items) {
                // 600 wanted less 588 kept leaves 12, which is both in the text and the number
                // asked for.
                items.quantity = QStringLiteral("目标 600 张 · 已留 588 张");
                items.notice = Notice { QStringLiteral("离目标差 12 张 · 查看备选"), 12 };
            } },
        { "a target exceeded only tells", rules(quantity(QuantityMode::target)), 612, {}, {},
            [](ReviewHeaderItems &items) {
                items.quantity = QStringLiteral("目标 600 张 · 已留 612 张");
                items.notice = Notice { QStringLiteral("比目标多 12 张"), {} };
            } },
        { "a target met exactly", rules(quantity(QuantityMode::target)), 600, {}, {},
            [](ReviewHeaderItems &items) { items.quantity = QStringLiteral("目标 600 张 · 已留 600 张"); } },
        { "below a range", rules(quantity(QuantityMode::range)), 590, {}, {},
            [](ReviewHeaderItems &items) {
                // A range is measured from its nearer end: 590 is 10 below the lower 600, and 660
                // further down is 10 above the upper 650.
                items.quantity = QStringLiteral("600–650 张 · 已留 590 张");
                items.notice = Notice { QStringLiteral("比范围下限少 10 张 · 查看备选"), 10 };
            } },
        { "within a range", rules(quantity(QuantityMode::range)), 620, {}, {},
            [](ReviewHeaderItems &items) { items.quantity = QStringLiteral("600–650 张 · 已留 620 张"); } },
        { "above a range", rules(quantity(QuantityMode::range)), 660, {}, {},
            [](ReviewHeaderItems &items) {
                items.quantity = QStringLiteral("600–650 张 · 已留 660 张");
                items.notice = Notice { QStringLiteral("比范围上限多 10 张"), {} };
            } },
        { "above a cap is never a button", rules(quantity(QuantityMode::cap)), 612, {}, {},
            [](ReviewHeaderItems &items) {
                // A cap is an upper limit, so 612 against 600 is 12 too many and there is nothing
                // to fill.
                items.quantity = QStringLiteral("最多 600 张 · 已留 612 张");
                items.notice = Notice { QStringLiteral("超出交付上限 12 张"), {} };
            } },
        { "an empty change list still shows",
            [](WeddingJob &job) { job.rescreenChanges = QList<SelectionChange>(); }, 588, {}, {},
            [](ReviewHeaderItems &items) { items.rescreenChanges = QStringLiteral("重筛变化 0"); } },
        { "two changes", [](WeddingJob &job) { job.rescreenChanges = QList<SelectionChange>(2); }, 588, {},
            {}, [](ReviewHeaderItems &items) { items.rescreenChanges = QStringLiteral("重筛变化 2"); } },
        { "a note that is only white space", note(QStringLiteral("  \n\t　\n"), {}), 588, {}, {},
            [](ReviewHeaderItems &) {} },
        { "a note switched off", note(QStringLiteral("多留合影"), false), 588, {}, {},
            [](ReviewHeaderItems &) {} },
        { "a note read", note(QStringLiteral("多留合影"), {}), 588, {}, {},
            [](ReviewHeaderItems &items) { items.noteMenu = true; } },
        { "a note read on purpose", note(QStringLiteral("多留合影"), true), 588, {}, {},
            [](ReviewHeaderItems &items) { items.noteMenu = true; } },
        { "failures without a finished delivery show nothing", none, 588, {}, attempt(2, 0),
            [](ReviewHeaderItems &) {} },
        { "a delivery without a record", none, 588, folder, {},
            [](ReviewHeaderItems &items) {
                // A folder without a record reads the same as a delivery whose record has neither
                // failures nor warnings.
                items.reveal = Reveal { "查看上次交付", "checkmark.seal" };
            } },
        { "a clean delivery", none, 588, folder, attempt(0, 0),
            [](ReviewHeaderItems &items) {
                items.reveal = Reveal { "查看上次交付", "checkmark.seal" };
            } },
        { "a delivery with marking notes", none, 588, folder, attempt(0, 3),
            [](ReviewHeaderItems &items) {
                // Warnings change the title but keep the seal symbol, and they bring no retry.
                items.reveal = Reveal { "查看交付与标记提醒", "checkmark.seal" };
            } },
        { "failures and notes", none, 588, folder, attempt(2, 3),
            [](ReviewHeaderItems &items) {
                // Failures outrank warnings: the two failures alone give the retry its number, and
                // they decide title and symbol although there are three warnings.
                items.retry = QStringLiteral("重试失败的 2 个文件");
                items.reveal = Reveal { "查看未完成交付", "exclamationmark.circle" };
            } },
    };
    for (const HeaderCase &test : cases) {
        SCOPED_TRACE(test.name);
        // Job and expected header are made anew for each row, so no row sees the changes of
        // another.
        WeddingJob job = photos(12);
        test.job(job);
        ReviewHeaderItems expected;
        // Photos that could not be read still count as analysed: the row with one unreadable photo
        // keeps the 12 set here.
        expected.analysed = QStringLiteral("已分析 12 张");
        expected.quantity = QStringLiteral("不限 · 已留 %1 张").arg(test.kept);
        test.expected(expected);
        EXPECT_EQ(
            reviewHeaderItems(job, job.photos.size(), test.kept, test.result, test.lastAttempt), expected);
    }
}

// Counts inside the header's texts are plain digits in any locale.
TEST(ReviewHeaderTest, DigitsAreNeverGrouped)
{
    // A default-constructed QLocale copies the current default, kept here to be put back as soon
    // as the items are computed, so that later tests do not run under the changed one.
    const QLocale before;
    // US English writes 12345 as 12,345 when a number is formatted through the locale, so grouping
    // that slipped into a text would show.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    WeddingJob job = photos(12345, 1234);
    job.rules = quantity(QuantityMode::target, 20000);
    const ReviewHeaderItems items = reviewHeaderItems(job, 12345, 10000, std::nullopt, std::nullopt);
    QLocale::setDefault(before);
    EXPECT_EQ(items.analysed, QStringLiteral("已分析 12345 张"));
    EXPECT_EQ(items.quantity, QStringLiteral("目标 20000 张 · 已留 10000 张"));
    EXPECT_EQ(items.unreadable, QStringLiteral("1234 张读取失败"));
    EXPECT_EQ(
        items.notice, (ReviewHeaderItems::Notice { QStringLiteral("离目标差 10000 张 · 查看备选"), 10000 }));
}

} // namespace
