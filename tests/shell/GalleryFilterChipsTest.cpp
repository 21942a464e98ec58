/*
 * Tests the chips that stand for a gallery's active filters: which ones appear, their order and
 * titles, and what removing one does. The fixture loads a job with named people into a desk. Tests
 * then set filters on that desk, ask for a fresh chip list, and call the chips' `remove` actions,
 * which act back on the desk. A chip list is a snapshot, so it has to be requested again after a
 * change.
 */
#include "shell/GalleryFilterChips.h"

#include "DeskFixture.h"
#include "workspace/Desk.h"

#include <QRandomGenerator>

#include <algorithm>

namespace {

using Chips = QList<GalleryFilterChip>;

class GalleryFilterChipsTest : public DeskTest {
protected:
    // The ids and the desk further down have default initializers, so they are ready before this
    // body runs and can be used to build and load the job.
    GalleryFilterChipsTest()
    {
        WeddingJob job = scannedJob(QStringLiteral("chips"), 3);
        job.shootingType = ShootingType::portrait;
        // Two groups share an id (an edited file can hold that): the first one names the person.
        job.peopleGroups = QList<PeopleGroup> { PeopleGroup { .id = anna, .name = QStringLiteral("安娜") },
            PeopleGroup { .id = ben, .name = QStringLiteral("本") },
            PeopleGroup { .id = anna, .name = QStringLiteral("安娜（重复）") } };
        desk.load(job, true);
    }

    static QStringList ids(const Chips &chips)
    {
        QStringList result;
        for (const GalleryFilterChip &chip : chips)
            result.append(chip.id);
        return result;
    }
    static QStringList titles(const Chips &chips)
    {
        QStringList result;
        for (const GalleryFilterChip &chip : chips)
            result.append(chip.title);
        return result;
    }

    // Each of the twelve filters, set to a value in force.
    QList<std::function<void()>> everyFilter()
    {
        // The setters capture the fixture and change its desk when called. An empty coverage set
        // counts as a filter in force, because having a set at all is what matters, and the query
        // keeps its outer spaces.
        return {
            [this] { desk.setTopic(Topic::untagged); },
            [this] { desk.setFrameDirection(FrameDirection::portrait); },
            [this] { desk.setFrameRatio(FrameRatio::sixteenNine); },
            [this] { desk.setImageColor(PhotoColor::monochrome); },
            [this] { desk.setFileFormatFilter(QStringLiteral("CR3")); },
            [this] { desk.setIssueFilter(TechnicalIssue::misfire); },
            [this] { desk.setColorFilter(FinderColor::purple); },
            [this] { desk.setMinimumRating(3); },
            [this] { desk.setLookFilter(QStringLiteral("婚纱/第二套")); },
            [this] { desk.setPersonFilter(ben); },
            [this] { desk.setCoverageIDs(QSet<QString>()); },
            [this] { desk.setQuery(QStringLiteral(" 01 ")); },
        };
    }

    const QUuid anna = QUuid::createUuid();
    const QUuid ben = QUuid::createUuid();
    Desk desk { probe.services() };
};

// This list and the titles below are parallel and follow the chips' display order. A new filter
// needs an entry at the same position in both, and a setter above.
const QStringList allIds { "topic", "direction", "ratio", "imageColor", "format", "issue", "label", "rating",
    "look", "person", "coverage", "search" };
// Titles are derived from the set values: "婚纱/第二套" shows just the part after the slash, a minimum
// of 3 becomes "3 星及以上", and the person's id is looked up as "本".
const QStringList allTitles { "未分类", "竖图", "16:9 / 9:16", "黑白", "CR3", "疑似误拍", "紫色",
    "3 星及以上", "第二套", "本", "限定照片范围", " 01 " };

TEST_F(GalleryFilterChipsTest, NoFilterNoChip)
{
    EXPECT_TRUE(galleryFilterChips(desk).isEmpty());
    for (const auto &set : everyFilter())
        set();
    // The tier and the hidden deferred reviews are set too, so clearing is tried with more in
    // force than the twelve filters.
    desk.setReviewTier(ReviewTier::important);
    desk.setHideDeferredReviews(true);
    desk.clearGalleryFilters();
    EXPECT_TRUE(galleryFilterChips(desk).isEmpty());
}

TEST_F(GalleryFilterChipsTest, TwelveFiltersInTheirOrderWhateverTheOrderSet)
{
    // The fixed seed repeats the same eight shuffles on every run, so a failure can be reproduced.
    QRandomGenerator random(54);
    for (int round = 0; round < 8; ++round) {
        // Clearing first makes sure that a round's chips come from its own setters and are not
        // left over from the round before.
        desk.clearGalleryFilters();
        QList<std::function<void()>> setters = everyFilter();
        std::shuffle(setters.begin(), setters.end(), random);
        for (const auto &set : setters)
            set();
        // Neither the status, the review tier nor hidden deferred reviews make a chip.
        desk.setFilter(GalleryStatus::review);
        desk.setReviewTier(ReviewTier::important);
        desk.setHideDeferredReviews(true);
        const Chips chips = galleryFilterChips(desk);
        EXPECT_EQ(ids(chips), allIds);
        EXPECT_EQ(titles(chips), allTitles);
    }
}

TEST_F(GalleryFilterChipsTest, ARemovalClearsItsFilterOnly)
{
    for (qsizetype i = 0; i < allIds.size(); ++i) {
        SCOPED_TRACE(allIds[i].toStdString());
        desk.clearGalleryFilters();
        for (const auto &set : everyFilter())
            set();
        // The status makes no chip, so it must survive the removal of any of them; this is checked
        // at the end of the round.
        desk.setFilter(GalleryStatus::starred);
        // With all filters set, the chip at position i is the one named by `allIds[i]`. All
        // filters are set again for the next i, so removals do not add up.
        galleryFilterChips(desk).at(i).remove();

        QStringList left = allIds;
        left.removeAt(i);
        EXPECT_EQ(ids(galleryFilterChips(desk)), left);
        EXPECT_EQ(desk.filter(), GalleryStatus::starred);
    }
    // The cleared values are the defaults, so nothing else tells them from a cleared gallery.
    desk.clearGalleryFilters();
    const GalleryFilterKey cleared = desk.galleryKey();
    for (const auto &set : everyFilter())
        set();
    // The list is built once, before the loop. Removing a chip changes the desk but not the list
    // being walked, so all twelve actions run.
    for (const GalleryFilterChip &chip : galleryFilterChips(desk))
        chip.remove();
    // Comparing the whole key also catches a removal that leaves a value looking inactive but
    // different from the default.
    EXPECT_EQ(desk.galleryKey(), cleared);
}

struct PersonCase {
    const char *name;
    // These values index the `ids` array in the test, so both must keep the same order.
    enum { none, anna, ben, stranger } person;
    bool unassigned;
    // No title means that no chip is expected at all.
    std::optional<QString> title;
};

TEST_F(GalleryFilterChipsTest, ThePersonChip)
{
    // The flag for photos of no person takes precedence: with it set, the title is "人物待确认" whether
    // the person id is absent, known or unknown. Without it, an id that no group has gives no
    // chip.
    const PersonCase cases[] = {
        { "a group", PersonCase::ben, false, "本" },
        { "the first group of that id", PersonCase::anna, false, "安娜" },
        { "an id no group has", PersonCase::stranger, false, {} },
        { "photos of no person", PersonCase::none, true, "人物待确认" },
        { "photos of no person over a group", PersonCase::ben, true, "人物待确认" },
        { "photos of no person over an unknown id", PersonCase::stranger, true, "人物待确认" },
    };
    for (const PersonCase &test : cases) {
        SCOPED_TRACE(test.name);
        desk.clearGalleryFilters();
        const QUuid ids[] = { {}, anna, ben, QUuid::createUuid() };
        // For `none` the filter is left unset; the null id at position 0 is never passed on.
        if (test.person != PersonCase::none)
            desk.setPersonFilter(ids[test.person]);
        desk.setUnassignedPeople(test.unassigned);
        const Chips chips = galleryFilterChips(desk);
        if (!test.title) {
            EXPECT_TRUE(chips.isEmpty());
            continue;
        }
        ASSERT_EQ(chips.size(), 1);
        EXPECT_EQ(chips[0].id, QStringLiteral("person"));
        EXPECT_EQ(chips[0].title, *test.title);
        // The single chip stands for two settings, so its removal has to clear both the person id
        // and the flag, even when they were set together.
        chips[0].remove();
        EXPECT_EQ(desk.personFilter(), std::nullopt);
        EXPECT_FALSE(desk.unassignedPeople());
    }

    // Without an open job a person filter names nobody.
    Desk empty(probe.services());
    empty.setPersonFilter(ben);
    EXPECT_TRUE(galleryFilterChips(empty).isEmpty());
}

TEST_F(GalleryFilterChipsTest, TitlesAsTheFilterHoldsThem)
{
    // A minimum rating of 0 admits everything and counts as no filter.
    desk.setMinimumRating(0);
    EXPECT_TRUE(galleryFilterChips(desk).isEmpty());

    // Set in a different order from the one expected. A query of blanks still makes a chip with
    // the blanks as its title, and a look without a slash is shown whole.
    desk.setQuery(QStringLiteral("   "));
    desk.setFileFormatFilter(QStringLiteral("DNG"));
    desk.setCoverageIDs(QSet<QString> { QStringLiteral("nowhere.jpg") });
    desk.setLookFilter(QStringLiteral("造型一"));
    EXPECT_EQ(titles(galleryFilterChips(desk)), (QStringList { "DNG", "造型一", "限定照片范围", "   " }));
}

TEST_F(GalleryFilterChipsTest, ARemovalOutlivingItsDeskDoesNothing)
{
    // The chips are kept while their desk is destroyed. A `remove` has to notice that the desk is
    // gone; reaching the end without a crash is the whole check.
    auto gone = std::make_unique<Desk>(probe.services());
    gone->setQuery(QStringLiteral("x"));
    const Chips chips = galleryFilterChips(*gone);
    gone.reset();
    chips.at(0).remove();
}

} // namespace
