/*
 * Pins the fixed tables behind shooting types: what each type supports, which topics it offers and
 * in what order, and how classifier labels and path words turn into topics. The expected values
 * are written out by hand, so a change to a table has to be repeated here on purpose. The tests
 * call free functions, share no state and can run in any order. Where order matters to the result
 * the expected value is a list, and where it doesn't it is a set.
 */
#include "model/GenreRecognition.h"
#include "model/ShootingTypeCapabilities.h"
#include "model/ShootingTypeThemes.h"
#include "model/ShootingTypeTopics.h"

#include <gtest/gtest.h>

#include <QSet>

#include <set>

namespace {

using T = Topic;

TEST(ShootingTypeCapabilities, FollowTheTableForEveryType)
{
    // The flags follow the order of the four checks in the loop below, and the rows are filled by
    // position, so a new flag has to go to the same place in both.
    struct Row {
        ShootingType type;
        bool sameAngle, peopleEyes, groupPortraits, highResGroupEyes;
    };
    // The last column is narrower than the one before it: wedding, family and event have both,
    // while portrait, child and general have group portraits without the high-resolution eye
    // check. Landscape keeps the same-angle limit although it has no people checks.
    const Row rows[] = {
        { ShootingType::wedding, true, true, true, true },
        { ShootingType::weddingPortrait, true, true, true, false },
        { ShootingType::portrait, true, true, true, false },
        { ShootingType::family, true, true, true, true },
        { ShootingType::child, true, true, true, false },
        { ShootingType::event, true, true, true, true },
        { ShootingType::commerce, false, false, false, false },
        { ShootingType::animal, false, false, false, false },
        { ShootingType::plant, false, false, false, false },
        { ShootingType::landscape, true, false, false, false },
        { ShootingType::general, true, true, true, false },
    };
    // A type added to the enum without a row stops the test here. Only the number is compared, so
    // a row entered twice could hide a missing one.
    ASSERT_EQ(std::size(rows), size_t(allCases<ShootingType>().size()));
    for (const Row &row : rows) {
        // Names the type in a failure, as the four checks below would otherwise look alike for
        // each row.
        SCOPED_TRACE(rawValue(row.type).toStdString());
        EXPECT_EQ(supportsSameAngleLimit(row.type), row.sameAngle);
        EXPECT_EQ(supportsPeopleEyes(row.type), row.peopleEyes);
        EXPECT_EQ(supportsGroupPortraits(row.type), row.groupPortraits);
        EXPECT_EQ(supportsHighResGroupEyes(row.type), row.highResGroupEyes);
    }
}

TEST(ShootingTypeCapabilities, OfferEveryTypeButPlantInCaseOrder)
{
    // Starts from the enum's own order, so the offered list may leave out plant but may not be
    // sorted differently.
    QList<ShootingType> expected = allCases<ShootingType>();
    expected.removeOne(ShootingType::plant);
    EXPECT_EQ(ShootingTypes::available(), expected);
    EXPECT_EQ(ShootingTypes::available().size(), 10);
}

TEST(ShootingTypeThemes, WeddingStartsWithItsMomentsAndEndsWithTheCommonTopics)
{
    // The list has two parts: 36 primary themes, then the common topics that are not among them.
    // For a wedding all 8 common topics are added, which makes 44.
    const QList<Topic> &wedding = themes(ShootingType::wedding);
    ASSERT_EQ(wedding.size(), 44);
    EXPECT_EQ(wedding.mid(0, 12),
        (QList<Topic> { T::preparation, T::tea, T::entrance, T::vows, T::rings, T::banquet, T::toast,
            T::firstDance, T::performance, T::fireworks, T::sendOff, T::solo }));
    EXPECT_EQ(primaryThemes(ShootingType::wedding).size(), 36);
    EXPECT_EQ(wedding.mid(36),
        (QList<Topic> {
            T::bird, T::pet, T::dog, T::cat, T::indoor, T::outdoor, T::women, T::doubleExposure }));
}

// Outdoor is the case to watch: landscape has it as a primary theme, so it stays in second place
// and is skipped in the common tail. 5 primary themes and 7 remaining common topics give 12.
TEST(ShootingTypeThemes, AddOnlyTheCommonTopicsThatThePrimaryThemesLack)
{
    EXPECT_EQ(themes(ShootingType::landscape),
        (QList<Topic> { T::environment, T::outdoor, T::details, T::motion, T::still, T::bird, T::pet, T::dog,
            T::cat, T::indoor, T::women, T::doubleExposure }));
    const QList<Topic> &animal = themes(ShootingType::animal);
    EXPECT_EQ(
        animal.mid(animal.size() - 4), (QList<Topic> { T::indoor, T::outdoor, T::women, T::doubleExposure }));
    for (ShootingType type : allCases<ShootingType>()) {
        const QList<Topic> &list = themes(type);
        // A set drops repeats, so the sizes differ as soon as a type lists a topic twice.
        EXPECT_EQ(QSet<Topic>(list.begin(), list.end()).size(), list.size()) << rawValue(type).toStdString();
        EXPECT_FALSE(list.contains(Topic::untagged));
    }
}

// Priorities are unordered sets, unlike the themes, so their order can't be relied on. A type may
// have none, as general does.
TEST(ShootingTypeThemes, PrioritiesAreFixedSetsPerType)
{
    EXPECT_EQ(priorities(ShootingType::wedding),
        (std::set<Topic> { T::ceremony, T::action, T::elder, T::bride, T::groom }));
    EXPECT_EQ(priorities(ShootingType::landscape),
        (std::set<Topic> { T::environment, T::outdoor, T::motion, T::details }));
    EXPECT_EQ(priorities(ShootingType::commerce).size(), 10u);
    EXPECT_TRUE(priorities(ShootingType::general).empty());
}

TEST(TopicTags, ListEveryTopicButUntagged)
{
    // The count and both ends are pinned, not the whole list: adding a topic changes the 77, and
    // one put before the first or after the last shows up as well.
    const QList<Topic> &tags = Topics::tags();
    EXPECT_EQ(tags.size(), 77);
    EXPECT_FALSE(tags.contains(Topic::untagged));
    EXPECT_EQ(tags.first(), Topic::maleSolo);
    EXPECT_EQ(tags.last(), Topic::backstage);
}

TEST(GenreRecognition, LabelSetsHoldTheirMembers)
{
    using namespace GenreRecognition;
    // The groups overlap. Goldfish is a pet label that is neither dog nor cat, which fits 26 + 6 +
    // 1 = 33, and the animal set counts the 58 birds plus 42 others but leaves goldfish out.
    EXPECT_EQ(dogLabels().size(), 26);
    EXPECT_EQ(catLabels().size(), 6);
    EXPECT_EQ(petLabels().size(), 33);
    EXPECT_EQ(birdLabels().size(), 58);
    EXPECT_EQ(animalLabels().size(), 58 + 42);
    EXPECT_EQ(flowerLabels().size(), 8);
    EXPECT_EQ(plantLabels().size(), 6);
    EXPECT_EQ(merchandiseLabels().size(), 10);
    EXPECT_TRUE(petLabels().contains("goldfish"));
    EXPECT_TRUE(animalLabels().contains("starling"));
    EXPECT_FALSE(animalLabels().contains("goldfish"));
}

struct LabelCase {
    const char *label;
    float confidence;
    std::set<Topic> expected;
};

// The bounds have to be compared as floats. 0.58f is really about 0.57999998, so against a double
// 0.58 the "plant" case would fall just below its bound and lose its topic. The bound also depends
// on the label: 0.55 is enough for a rose but not for "plant".
TEST(ShootingTypeTopics, MapClassificationLabelsWithInclusiveSinglePrecisionBounds)
{
    const LabelCase cases[] = {
        { "golden_retriever", 0.9f, { T::pet, T::dog } },
        { "kitten", 0.5f, { T::pet, T::cat } },
        { "goldfish", 0.9f, { T::pet } },
        { "horse", 0.9f, { T::wildlife } },
        { "eagle", 0.9f, { T::bird, T::wildlife } },
        { "rose", 0.43f, { T::flower } },
        { "moss", 0.7f, { T::foliage } },
        { "citrus_fruit", 0.7f, { T::fruit } },
        { "golden_retriever", 0.42f, {} },
        { "eagle", 0.4299999f, {} },
        { "plant", 0.55f, {} },
        { "plant", 0.58f, { T::wholePlant } },
        { "cactus", 0.5799999f, {} },
        { "garden", 0.52f, { T::habitat } },
        { "zoo", 0.5199999f, {} },
        { "podium", 0.52f, { T::stage } },
        { "cardboard_box", 0.6f, {} },
        { "cardboard_box", 0.61f, { T::packaging } },
        { "Golden_Retriever", 0.9f, {} }, // compared exactly: normalising is the caller's job
        { "wedding_cake", 0.99f, {} },
    };
    for (const LabelCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.label << " at " << c.confidence);
        EXPECT_EQ(ShootingTypes::topics(QString::fromUtf8(c.label), c.confidence), c.expected);
    }
}

struct PathCase {
    ShootingType type;
    const char *path;
    std::set<Topic> expected;
};

// The shooting type picks the keywords, so one path can give backstage for a wedding and nothing
// for a landscape. A keyword may sit inside a longer word, as in "Playtime", and one found twice,
// as in "look-1/Look-2.jpg", still gives a single topic. Only the file's own extension is cut off:
// the dot in the folder "a.cat" leaves "cat" in the text.
TEST(NamedSubjects, MatchKeywordsAnywhereInTheLowerCasedPathWithoutItsExtension)
{
    const PathCase cases[] = {
        { ShootingType::wedding, "Ceremony/幕后/IMG_1.CR3", { T::backstage } },
        { ShootingType::landscape, "Ceremony/幕后/IMG_1.CR3", {} },
        { ShootingType::animal, "Birds/takeoff_01.jpg", { T::bird, T::motion } },
        { ShootingType::event, "Check-In/颁奖/IMG_7.jpg", { T::registration, T::award } },
        { ShootingType::child, "2024 全家福/自然抓拍/a.jpg", { T::parentChild, T::candid } },
        { ShootingType::family, "Playtime.jpg", { T::play } },
        { ShootingType::portrait, "look-1/Look-2.jpg", { T::outfit } },
        { ShootingType::general, "candid/look-1/dog.jpg", {} },
        // The extension is not part of the text: only the folder names a pet here.
        { ShootingType::animal, "Pets/IMG_2.cat", { T::pet } },
        { ShootingType::animal, "a.cat/IMG_2.jpg", { T::cat } },
    };
    for (const PathCase &c : cases) {
        SCOPED_TRACE(testing::Message() << rawValue(c.type).toStdString() << " " << c.path);
        EXPECT_EQ(namedSubjects(c.type, QString::fromUtf8(c.path)), c.expected);
    }
}

} // namespace
