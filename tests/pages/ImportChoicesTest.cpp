/*
 * Checks the rules that decide what the import sheet offers, without building a widget. Small
 * factories make previews with chosen numbers of folders, flags and items, and the tests ask
 * ImportChoices for the texts, the offered controls and whether the import may be confirmed. The
 * typed count runs through two questions, what number it is and whether it is accepted, and
 * confirming depends on the second.
 */
#include "pages/ImportChoices.h"

#include <gtest/gtest.h>

namespace {

// Only the photo count and the title differ between items; a title starting with "待分配" marks the
// one that holds loose files.
ProjectSummary item(int photos, std::optional<QString> title = std::nullopt)
{
    ProjectSummary summary;
    summary.id = QUuid::createUuid();
    summary.root = QUrl::fromLocalFile(QStringLiteral("/photos/shoot/"));
    summary.inputCount = photos;
    summary.projectTitle = std::move(title);
    return summary;
}

// Starts with one item of three photos and no prepared project, which is how a folder looks that
// matched an existing project. The number of URLs is set apart from the number of items, because a
// single split parent yields several items.
ImportPreview preview(int urls, bool canSplit, bool splitParent = false, bool looks = false)
{
    ImportPreview preview;
    for (int i = 0; i < urls; ++i)
        preview.urls.append(QUrl::fromLocalFile(QStringLiteral("/photos/%1/").arg(i)));
    preview.canSplit = canSplit;
    preview.splitParent = splitParent;
    preview.portraitLooks = looks;
    preview.items = { item(3) };
    return preview;
}

TEST(ImportChoicesTest, ReadsTheTypedCount)
{
    // Parsing and accepting are separate: "0" and "-3" are numbers but no valid targets, while an
    // empty field is no number and still accepted, meaning no limit. The smallest int is written
    // as -2147483647 - 1 because the literal 2147483648 does not fit an int before the minus
    // applies.
    const struct {
        QString text;
        std::optional<int> count;
        bool accepted;
    } cases[] = {
        { QStringLiteral("12"), 12, true },
        { QStringLiteral("+12"), 12, true },
        { QStringLiteral("1"), 1, true },
        { QStringLiteral("007"), 7, true },
        { QString(), std::nullopt, true },
        { QStringLiteral("0"), 0, false },
        { QStringLiteral("-3"), -3, false },
        { QStringLiteral("12 "), std::nullopt, false },
        { QStringLiteral(" 12"), std::nullopt, false },
        { QStringLiteral("1,200"), std::nullopt, false },
        { QStringLiteral("abc"), std::nullopt, false },
        { QStringLiteral("+"), std::nullopt, false },
        { QStringLiteral("+-1"), std::nullopt, false },
        { QStringLiteral("１２"), std::nullopt, false }, // full-width digits are not ASCII digits
        { QStringLiteral("2147483647"), 2147483647, true },
        // Above what the stored count holds: refused rather than wrapped into a negative target.
        { QStringLiteral("2147483648"), std::nullopt, false },
        { QStringLiteral("-2147483648"), -2147483647 - 1, false },
        { QStringLiteral("-2147483649"), std::nullopt, false },
        { QStringLiteral("99999999999999999999"), std::nullopt, false },
    };
    for (const auto &[text, count, accepted] : cases) {
        EXPECT_EQ(ImportChoices::parseCount(text), count) << text.toStdString();
        EXPECT_EQ(ImportChoices::countAccepted(text), accepted) << text.toStdString();
    }
}

TEST(ImportChoicesTest, ConfirmNeedsItemsAndAnAcceptedCount)
{
    ImportPreview one = preview(1, false);
    EXPECT_TRUE(ImportChoices::canConfirm(one, QString()));
    EXPECT_TRUE(ImportChoices::canConfirm(one, QStringLiteral("+12")));
    EXPECT_FALSE(ImportChoices::canConfirm(one, QStringLiteral("0")));
    // With the items gone, even the empty count that was fine above cannot make the import
    // confirmable.
    ImportPreview none = one;
    none.items.clear();
    EXPECT_FALSE(ImportChoices::canConfirm(none, QString()));
    EXPECT_EQ(ImportChoices::summary(none, QLocale::c()), QStringLiteral("0 个项目 · 0 张"));
}

TEST(ImportChoicesTest, SummaryGroupsThePhotosByLocale)
{
    ImportPreview split = preview(1, true, true);
    // The photos add up over the items, 1200 + 34 + 1 = 1235; the C locale writes the sum plain
    // and the US one with a comma.
    split.items = { item(1200), item(34, QStringLiteral("待分配 · shoot")), item(1) };
    EXPECT_EQ(ImportChoices::summary(split, QLocale::c()), QStringLiteral("3 个项目 · 1235 张"));
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(ImportChoices::summary(split, english), QStringLiteral("3 个项目 · 1,235 张"));
    EXPECT_EQ(ImportChoices::photoCount(1200, english), QStringLiteral("1,200 张"));
    EXPECT_EQ(ImportChoices::photoCount(1200, QLocale::c()), QStringLiteral("1200 张"));
}

TEST(ImportChoicesTest, OffersTheControlsThePreviewAllows)
{
    // Looks are offered for several folders or for one that can be split, and no longer once the
    // preview already treats them as looks. The last row also shows that canSplit alone does not
    // bring a split title.
    const struct {
        const char *name;
        ImportPreview preview;
        bool looks;
        std::optional<QString> split;
    } cases[] = {
        { "one folder without subfolders", preview(1, false), false, std::nullopt },
        { "a parent not yet split", preview(1, true), true, QStringLiteral("按一级子文件夹分单") },
        { "a split parent", preview(1, true, true), true, QStringLiteral("合为一个项目") },
        { "two folders", preview(2, false), true, std::nullopt },
        { "looks", preview(2, true, false, true), false, std::nullopt },
    };
    for (const auto &[name, preview, looks, split] : cases) {
        EXPECT_EQ(ImportChoices::offersLooks(preview), looks) << name;
        EXPECT_EQ(ImportChoices::splitTitle(preview), split) << name;
    }
}

TEST(ImportChoicesTest, AsksTypeAndCountOfOneNewProjectOnly)
{
    ImportPreview single = preview(1, false);
    EXPECT_FALSE(ImportChoices::asksTypeAndCount(single)); // an existing project matched: nothing new
    // One prepared project and one item: only now is there a single new project whose type and
    // count can be asked for. A second item ends that again.
    single.prepared.projects = { WeddingJob() };
    EXPECT_TRUE(ImportChoices::asksTypeAndCount(single));
    single.items.append(item(2));
    EXPECT_FALSE(ImportChoices::asksTypeAndCount(single));

    EXPECT_FALSE(ImportChoices::notesLooseFiles(single));
    single.items.append(item(2, QStringLiteral("待分配 · shoot")));
    EXPECT_TRUE(ImportChoices::notesLooseFiles(single));
}

TEST(ImportChoicesTest, OffersNineTypesWithoutAnimalAndPlant)
{
    QStringList names;
    for (const ShootingType type : ImportChoices::offeredTypes())
        names.append(displayName(type));
    // Joined into one string, the check fixes the order and the exact set of types together.
    EXPECT_EQ(names.join(u','),
        QStringLiteral("婚礼跟拍,婚纱照,肖像摄影,家庭亲子,儿童摄影,活动纪实,电商摄影,风光 / 建筑,通用"));
}

} // namespace
