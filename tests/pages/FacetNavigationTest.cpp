/*
 * Drives the sidebar's facet navigation in a real review page and compares the rows shown with the
 * desk's filters and facet counts. A test opens a shoot, changes filters on the desk or clicks
 * rows, lets the page settle, then reads both sides back. The desk holds the filter state: rows
 * only ask for a change and show what is in force afterwards. Settling between a change and a
 * check is required, because the page follows the desk later. The last two tests need no page: one
 * builds rows directly, the other calls the function that turns counts and a job into sidebar
 * entries.
 */
#include "ReviewFixture.h"

#include "AccessibilityCheck.h"
#include "pages/CollapsibleSection.h"
#include "pages/FacetList.h"
#include "pages/FacetNavigation.h"
#include "pages/FacetRow.h"
#include "pages/ReviewPage.h"
#include "pages/ReviewSidebar.h"
#include "shell/Colors.h"
#include "shell/MainView.h"
#include "workspace/Desk.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace {

// Reads the accessible names in list order, so comparing with a literal list checks content and
// sorting at once.
QStringList titles(const FacetList *list)
{
    QStringList result;
    for (const FacetRow *row : list->rows())
        result.append(row->accessibleName());
    return result;
}

QStringList counts(const FacetList *list)
{
    QStringList result;
    for (const FacetRow *row : list->rows())
        result.append(row->countText());
    return result;
}

// Finds the first row with this title, so it can't tell apart two rows that read the same; tests
// with equal titles go by position. A miss is recorded as a non-fatal failure naming the titles
// present, and null comes back, which click() stops on.
FacetRow *row(const FacetList *list, const QString &title)
{
    for (FacetRow *row : list->rows()) {
        if (row->accessibleName() == title)
            return row;
    }
    ADD_FAILURE() << "no row " << qPrintable(title) << " in " << qPrintable(titles(list).join(u','));
    return nullptr;
}

// A click at the row's trailing end, between the title and the count: the whole row is the target.
void click(QAbstractButton *button)
{
    // A fatal assertion returns from this function only: after a null button press() still settles
    // and the test goes on to its next check.
    ASSERT_TRUE(button);
    // For a button 200 wide and 30 high this hits (197, 15). The coordinates are relative to the
    // button, so the row must already be laid out at its final size.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->width() - 3, button->height() / 2));
}

class FacetNavigationTest : public ReviewTest {
protected:
    // Looks the navigation up through the page on each call, so it finds the current one even
    // after the page was shown anew. A reference kept by a test is good only while that page
    // stands.
    FacetNavigation &facets() { return *reviewPage()->sidebar()->facetNavigation(); }
    // Rows in a collapsed section aren't visible and so can't take a mouse click; tests that press
    // rows inside sections call this first.
    void openEverySection()
    {
        for (CollapsibleSection *section : facets().sections())
            section->setExpanded(true);
        settle();
    }
    // Clicks and lets the page follow.
    void press(QAbstractButton *button)
    {
        click(button);
        settle();
    }
};

TEST_F(FacetNavigationTest, FormatsOfTheShoot)
{
    openShoot();
    // The shoot opens under a narrower status, so the counts below hold for the whole shoot only
    // after this.
    desk().setFilter(GalleryStatus::all);
    settle();
    FacetNavigation &navigation = facets();
    EXPECT_EQ(navigation.allFormats()->objectName(), QStringLiteral("format-all"));
    EXPECT_EQ(navigation.allFormats()->accessibleName(), QStringLiteral("全部格式"));
    // Nine readable photos; the pair counts under both of its files; the truncated file under neither.
    EXPECT_EQ(navigation.allFormats()->countText(), QStringLiteral("9"));
    EXPECT_TRUE(navigation.allFormats()->isChecked());
    EXPECT_EQ(titles(navigation.formats()), QStringList({ "RAW · DNG", "JPG" }));
    // The counts add up to 10 for 9 photos because the pair is one photo with a DNG and a JPG
    // file. A format's number is therefore how many photos the filter would show, not a share of
    // the total.
    EXPECT_EQ(counts(navigation.formats()), QStringList({ "1", "9" }));
    EXPECT_EQ(navigation.formats()->rows()[0]->objectName(), QStringLiteral("format-DNG"));

    press(row(navigation.formats(), QStringLiteral("RAW · DNG")));
    // The filter holds the bare key, not the "RAW · DNG" title shown to the user.
    EXPECT_EQ(desk().fileFormatFilter(), QStringLiteral("DNG"));
    EXPECT_TRUE(row(navigation.formats(), QStringLiteral("RAW · DNG"))->isChecked());
    EXPECT_FALSE(navigation.allFormats()->isChecked());
    // Still 9 with only one DNG photo matching: the format counts leave the format filter itself
    // out, so the user can see what switching to another format would give.
    EXPECT_EQ(navigation.allFormats()->countText(), QStringLiteral("9"));
    press(navigation.allFormats());
    EXPECT_EQ(desk().fileFormatFilter(), std::nullopt);
    press(navigation.allFormats()); // in force already: it only clears, never sets
    EXPECT_EQ(desk().fileFormatFilter(), std::nullopt);
    EXPECT_TRUE(navigation.allFormats()->isChecked());

    // A format no photo has stays listed while in force, at 0; keys in plain text order, not the
    // locale's (which would put the lower-case key first).
    desk().setFileFormatFilter(QStringLiteral("CR3"));
    settle();
    EXPECT_EQ(titles(navigation.formats()), QStringList({ "RAW · CR3", "RAW · DNG", "JPG" }));
    EXPECT_EQ(counts(navigation.formats()), QStringList({ "0", "1", "9" }));
    EXPECT_TRUE(navigation.formats()->rows()[0]->isChecked());
    EXPECT_EQ(navigation.allFormats()->countText(), QStringLiteral("9"));
    desk().setFileFormatFilter(QStringLiteral("arw"));
    settle();
    // The keys compare as "DNG" < "JPG" < "arw", since capitals come before small letters in code
    // order. Sorting by the shown titles would instead put both RAW rows next to each other.
    EXPECT_EQ(titles(navigation.formats()), QStringList({ "RAW · DNG", "JPG", "RAW · arw" }));
    EXPECT_EQ(navigation.formats()->rows()[2]->objectName(), QStringLiteral("format-arw"));
}

TEST_F(FacetNavigationTest, TheIssueListOnlyWithIssuesOrItsFilter)
{
    openShoot();
    FacetNavigation &navigation = facets();
    // Taken from the desk rather than fixed, so the check holds whether or not the opening status
    // has photos with issues.
    const bool keptIssues = !desk().facets().issues.empty();
    EXPECT_EQ(navigation.issueNavigation()->isVisible(), keptIssues);

    desk().setFilter(GalleryStatus::exclude);
    desk().setQuery(QStringLiteral("landscape")); // one readable frame without an issue
    settle();
    // Precondition for the next check: with an issue in scope the list would rightly be visible
    // and its absence would prove nothing.
    ASSERT_TRUE(desk().facets().issues.empty());
    EXPECT_FALSE(navigation.issueNavigation()->isVisible());
    desk().setIssueFilter(TechnicalIssue::misfire);
    settle();
    EXPECT_TRUE(navigation.issueNavigation()->isVisible());
    EXPECT_EQ(titles(navigation.issues()), QStringList({ "疑似误拍" }));
    EXPECT_EQ(counts(navigation.issues()), QStringList({ "0" }));
    EXPECT_EQ(navigation.issues()->rows()[0]->objectName(), QStringLiteral("issue-misfire"));
    // The only row is the one in force, so this click clears the filter; with no issue in scope
    // and no filter left, the whole list goes away again.
    press(navigation.issues()->rows()[0]);
    EXPECT_EQ(desk().issueFilter(), std::nullopt);
    EXPECT_FALSE(navigation.issueNavigation()->isVisible());

    // The truncated file is the photo that can't be read.
    desk().clearGalleryFilters();
    desk().setFilter(GalleryStatus::all);
    settle();
    EXPECT_TRUE(navigation.issueNavigation()->isVisible());
    FacetRow *unreadable = row(navigation.issues(), QStringLiteral("无法读取"));
    ASSERT_TRUE(unreadable);
    EXPECT_EQ(unreadable->objectName(), QStringLiteral("issue-unreadable"));
    EXPECT_EQ(unreadable->countText(), QStringLiteral("1"));
    press(unreadable);
    // Compares the matching photos themselves, so the row is shown to select the right file and
    // not merely some single photo.
    EXPECT_EQ(desk().facets().matches, QList<QString>({ Shoot::truncated }));
}

// Each list's rows toggle their own filter: a click sets the value, another row replaces it, the row in
// force clears it; no other filter changes, and the list keeps both rows listed meanwhile.
TEST_F(FacetNavigationTest, EveryListTogglesItsOwnFilter)
{
    // Made before the shoot opens because both the job and the expected keys further down refer to
    // the same ids.
    const QUuid bride = QUuid::createUuid();
    const QUuid groom = QUuid::createUuid();
    // Gives every list at least two rows to choose between: two issues, two topics, two look
    // folders and two people. The remaining lists get theirs from the photos of the shoot.
    openShoot([&](WeddingJob &job) {
        // People are listed for a portrait job only; a wedding would leave that case without
        // visible rows.
        job.shootingType = ShootingType::portrait;
        (*job.plan)[Shoot::landscape].technicalIssues = QList<TechnicalIssue> { TechnicalIssue::eyes };
        (*job.plan)[Shoot::grey].technicalIssues = QList<TechnicalIssue> { TechnicalIssue::exposure };
        job.manualTopics = std::map<QString, QList<Topic>> { { Shoot::landscape, { Topic::couple } },
            { Shoot::portrait, { Topic::solo } } };
        job.lookFolders = QList<QString> { Shoot::morningLook, Shoot::eveningLook };
        job.peopleGroups = QList<PeopleGroup> {
            PeopleGroup { .id = bride, .name = QStringLiteral("新娘"), .photos = { Shoot::portrait } },
            PeopleGroup { .id = groom, .name = QStringLiteral("新郎"), .photos = { Shoot::landscape } },
        };
    });
    desk().setFilter(GalleryStatus::all);
    settle();
    openEverySection();
    FacetNavigation &navigation = facets();

    using Set = std::function<void(GalleryFilterKey & key, int which)>;
    // One case per list: the two titles to click, and a function that writes choice 0 or 1 into a
    // filter key. For formats, choice 0 writes "DNG" and choice 1 "JPG". A new facet list needs an
    // entry here to be covered.
    const struct {
        const char *list;
        FacetList *rows;
        QString first, second;
        Set set;
    } lists[] = {
        { "issues", navigation.issues(), "眼睛状态", "曝光异常",
            [](GalleryFilterKey &key, int which) {
                key.issue = which ? TechnicalIssue::exposure : TechnicalIssue::eyes;
            } },
        { "formats", navigation.formats(), "RAW · DNG", "JPG",
            [](GalleryFilterKey &key, int which) { key.format = which ? "JPG" : "DNG"; } },
        { "directions", navigation.directions(), "横图", "竖图",
            [](GalleryFilterKey &key, int which) {
                key.direction = which ? FrameDirection::portrait : FrameDirection::landscape;
            } },
        { "ratios", navigation.ratios(), "1:1", "2:1 / 1:2",
            [](GalleryFilterKey &key, int which) {
                key.ratio = which ? FrameRatio::twoOne : FrameRatio::square;
            } },
        { "colours", navigation.colors(), "黑白", "彩色",
            [](GalleryFilterKey &key, int which) {
                key.imageColor = which ? PhotoColor::color : PhotoColor::monochrome;
            } },
        { "looks", navigation.looks(), "Look1", "Look1",
            [](GalleryFilterKey &key, int which) {
                // Depends on the look rows standing in the order of the job's folders, as their
                // equal titles can't say which is which.
                key.look = which ? Shoot::eveningLook : Shoot::morningLook;
            } },
        { "people", navigation.people(), "新娘", "新郎",
            [&](GalleryFilterKey &key, int which) { key.person = which ? groom : bride; } },
        { "topics", navigation.topics(), "单人", "双人",
            [](GalleryFilterKey &key, int which) { key.topic = which ? Topic::couple : Topic::solo; } },
    };
    for (const auto &list : lists) {
        SCOPED_TRACE(list.list);
        // Each case starts from no filters; one left over from the case before could empty this
        // list's rows.
        desk().clearGalleryFilters();
        settle();
        // Read after clearing, so it carries whatever the desk still holds, such as the status.
        // The expected keys are copies of it with one field changed, which makes the whole-key
        // comparisons fail if a click touches any other filter.
        const GalleryFilterKey cleared = desk().galleryKey();
        ASSERT_GE(list.rows->rows().size(), 2) << qPrintable(titles(list.rows).join(u','));
        // The two rows by position: both looks read "Look1".
        FacetRow *first = nullptr;
        FacetRow *second = nullptr;
        // With both titles "Look1", the first match fills first and the next falls through to
        // second, because first is already set. With different titles each pointer takes its own
        // row.
        for (FacetRow *candidate : list.rows->rows()) {
            if (!first && candidate->accessibleName() == list.first)
                first = candidate;
            else if (candidate->accessibleName() == list.second)
                second = candidate;
        }
        ASSERT_TRUE(first && second);
        ASSERT_TRUE(first->isVisible());

        press(first);
        GalleryFilterKey expected = cleared;
        list.set(expected, 0);
        EXPECT_EQ(desk().galleryKey(), expected);
        EXPECT_TRUE(first->isChecked());
        EXPECT_EQ(first->titleColor(), Colors::gold());

        // The pointer was taken before the first click. If the refresh had replaced the row,
        // pressing it would use a deleted widget, so the test must stop here.
        ASSERT_TRUE(list.rows->rows().contains(second)) << "the other row stays listed, the same widget";
        press(second);
        // Starts again from the cleared key: the second choice replaces the first and does not add
        // to it.
        expected = cleared;
        list.set(expected, 1);
        EXPECT_EQ(desk().galleryKey(), expected);
        EXPECT_FALSE(first->isChecked());
        EXPECT_EQ(first->titleColor(), Colors::ink());
        EXPECT_TRUE(second->isChecked());

        // The same row again, now in force, so the click must lead back to exactly the cleared
        // key.
        press(second);
        EXPECT_EQ(desk().galleryKey(), cleared);
        EXPECT_FALSE(second->isChecked());
    }
}

TEST_F(FacetNavigationTest, LooksOfAnyShootingType)
{
    // Without look folders there is no look group.
    openShoot();
    EXPECT_FALSE(facets().lookSection()->isVisible());

    openShoot([](WeddingJob &job) {
        job.id = QUuid::createUuid(); // another project
        job.lookFolders
            = QList<QString> { Shoot::morningLook, QStringLiteral("nowhere/Look2"), Shoot::eveningLook };
    });
    desk().setFilter(GalleryStatus::all);
    settle();
    openEverySection();
    FacetNavigation &navigation = facets();
    EXPECT_TRUE(navigation.lookSection()->isVisible());
    EXPECT_EQ(desk().job()->shootingType, ShootingType::wedding);
    // Both folders read "Look1" and filter apart; a look without photos in scope is left out.
    EXPECT_EQ(titles(navigation.looks()), QStringList({ "Look1", "Look1" }));
    EXPECT_EQ(counts(navigation.looks()), QStringList({ "3", "1" }));
    // Chosen by position: a lookup by title would return the other "Look1". The folder path in the
    // filter is what keeps the two apart.
    press(navigation.looks()->rows()[1]);
    EXPECT_EQ(desk().lookFilter(), Shoot::eveningLook);
    EXPECT_EQ(desk().facets().matches, QList<QString>({ Shoot::rawPair }));

    // None in scope: the group stands, empty.
    desk().clearGalleryFilters();
    // This photo lies in neither look folder, so both looks lose all their photos while the job
    // still has folders.
    desk().setQuery(QStringLiteral("landscape"));
    settle();
    EXPECT_TRUE(navigation.lookSection()->isVisible());
    EXPECT_TRUE(navigation.looks()->rows().isEmpty());
}

TEST_F(FacetNavigationTest, PeopleOfAPortraitJob)
{
    const QUuid bride = QUuid::createUuid();
    const QUuid guest = QUuid::createUuid();
    // Shared by both jobs below, so the shooting type alone decides whether the people section
    // shows. The guest's only photo isn't in the shoot, which leaves that person without photos in
    // scope.
    const auto people = [&](WeddingJob &job) {
        job.peopleGroups = QList<PeopleGroup> {
            PeopleGroup {
                .id = bride, .name = QStringLiteral("新娘"), .photos = { Shoot::portrait, Shoot::square } },
            PeopleGroup {
                .id = guest, .name = QStringLiteral("来宾"), .photos = { QStringLiteral("gone.jpg") } },
        };
    };
    // A wedding job holding people groups shows none.
    openShoot(people);
    EXPECT_FALSE(facets().peopleSection()->isVisible());

    openShoot([&](WeddingJob &job) {
        job.id = QUuid::createUuid(); // another project
        people(job);
        job.shootingType = ShootingType::portrait;
    });
    desk().setFilter(GalleryStatus::all);
    settle();
    openEverySection();
    FacetNavigation &navigation = facets();
    ASSERT_TRUE(navigation.peopleSection()->isVisible());
    EXPECT_EQ(titles(navigation.people()), QStringList({ "新娘" }));
    EXPECT_EQ(navigation.unassigned()->accessibleName(), QStringLiteral("人物待确认"));
    // Ten photos in scope, less the two assigned to the bride. The unreadable file counts here,
    // unlike in the format counts.
    EXPECT_EQ(navigation.unassigned()->countText(), QStringLiteral("8"));

    // A chosen person without photos in scope keeps the row, in force, at 0.
    desk().setPersonFilter(guest);
    settle();
    EXPECT_EQ(titles(navigation.people()), QStringList({ "新娘", "来宾" }));
    EXPECT_EQ(counts(navigation.people()), QStringList({ "2", "0" }));
    EXPECT_TRUE(row(navigation.people(), QStringLiteral("来宾"))->isChecked());

    // At most one of the two people filters after any click.
    desk().setPersonFilter(std::nullopt);
    // Turned on first so that the next click has something to switch off: choosing a person must
    // drop the unassigned filter, and the reverse is checked right after.
    desk().setUnassignedPeople(true);
    settle();
    EXPECT_TRUE(navigation.unassigned()->isChecked());
    press(row(navigation.people(), QStringLiteral("新娘")));
    EXPECT_EQ(desk().personFilter(), bride);
    EXPECT_FALSE(desk().unassignedPeople());
    press(navigation.unassigned());
    EXPECT_EQ(desk().personFilter(), std::nullopt);
    EXPECT_TRUE(desk().unassignedPeople());
    press(navigation.unassigned());
    EXPECT_FALSE(desk().unassignedPeople());
    press(row(navigation.people(), QStringLiteral("新娘")));
    press(row(navigation.people(), QStringLiteral("新娘")));
    EXPECT_EQ(desk().personFilter(), std::nullopt);

    // "人物待确认" stands also at 0.
    desk().setQuery(QStringLiteral("portrait"));
    settle();
    EXPECT_TRUE(navigation.unassigned()->isVisible());
    EXPECT_EQ(navigation.unassigned()->countText(), QStringLiteral("0"));
}

TEST_F(FacetNavigationTest, Topics)
{
    // One photo gets two topics on purpose, to show that it counts under each of them.
    openShoot([](WeddingJob &job) {
        job.manualTopics = std::map<QString, QList<Topic>> { { Shoot::landscape, { Topic::venue } },
            { Shoot::portrait, { Topic::preparation } }, { Shoot::square, { Topic::couple, Topic::venue } } };
    });
    FacetNavigation &navigation = facets();
    EXPECT_TRUE(navigation.wholeProjectTopics()->isVisible());
    desk().setFilter(GalleryStatus::all);
    settle();
    EXPECT_FALSE(navigation.wholeProjectTopics()->isVisible());
    EXPECT_EQ(navigation.topicScope()->text(), QStringLiteral("内容主题 · 当前范围 10 张"));
    EXPECT_EQ(navigation.allTopics()->accessibleName(), QStringLiteral("全部主题"));
    EXPECT_EQ(navigation.allTopics()->countText(), QStringLiteral("10"));
    EXPECT_TRUE(navigation.allTopics()->isChecked());
    // The wedding's theme order, "未分类" last; themes without photos are left out.
    EXPECT_EQ(titles(navigation.topics()), QStringList({ "准备与妆造", "双人", "场地全景", "未分类" }));
    // The venue has 2, from the landscape and the square photo. Three of the ten photos have a
    // topic, which leaves 7 unclassified; the sum is 11 because the square photo counts twice.
    EXPECT_EQ(counts(navigation.topics()), QStringList({ "1", "1", "2", "7" }));
    for (const FacetRow *topic : navigation.topics()->rows()) {
        EXPECT_EQ(topic->titleColor(), Colors::ink());
        EXPECT_EQ(topic->toolTip(), topic->accessibleName());
    }

    // A topic in force without photos stays, in gold at 0; with nothing in scope "全部主题" turns muted.
    desk().setTopic(Topic::tea);
    desk().setQuery(QStringLiteral("no such photo"));
    settle();
    EXPECT_EQ(titles(navigation.topics()), QStringList({ "敬茶" }));
    EXPECT_EQ(navigation.topics()->rows()[0]->countText(), QStringLiteral("0"));
    EXPECT_EQ(navigation.topics()->rows()[0]->titleColor(), Colors::gold());
    EXPECT_EQ(navigation.allTopics()->countText(), QStringLiteral("0"));
    EXPECT_EQ(navigation.allTopics()->titleColor(), Colors::muted());
    press(navigation.allTopics());
    EXPECT_EQ(desk().topic(), std::nullopt);
    // Clearing the topic from its own row leaves the query alone, unlike the whole-project button
    // below.
    EXPECT_EQ(desk().query(), QStringLiteral("no such photo"));

    // "查看全项目主题" clears every filter and shows every status.
    desk().setFilter(GalleryStatus::exclude);
    desk().setFileFormatFilter(QStringLiteral("JPG"));
    settle();
    ASSERT_TRUE(navigation.wholeProjectTopics()->isVisible());
    press(navigation.wholeProjectTopics());
    EXPECT_EQ(desk().filter(), GalleryStatus::all);
    // A fresh key with only the status set: equality proves that the format and also the query
    // from the step before are gone.
    GalleryFilterKey cleared;
    cleared.status = GalleryStatus::all;
    EXPECT_EQ(desk().galleryKey(), cleared);
    settle();
    EXPECT_FALSE(navigation.wholeProjectTopics()->isVisible());
}

TEST_F(FacetNavigationTest, SectionsStartCollapsedAndKeepTheirState)
{
    // The job is kept for its id, which is needed to return to the same project after leaving it.
    const WeddingJob job = openShoot([](WeddingJob &job) {
        job.shootingType = ShootingType::portrait;
        job.lookFolders = QList<QString> { Shoot::morningLook };
    });
    FacetNavigation *navigation = &facets();
    for (CollapsibleSection *section : navigation->sections()) {
        EXPECT_FALSE(section->expanded());
        EXPECT_FALSE(section->content()->isVisible());
    }
    navigation->frameAndColor()->disclosure()->click();
    navigation->lookSection()->disclosure()->click();
    settle();
    EXPECT_TRUE(navigation->frameAndColor()->expanded());
    EXPECT_TRUE(navigation->directions()->isVisible());
    // The ratios have a section of their own, still collapsed, so opening the outer one doesn't
    // reveal them.
    EXPECT_FALSE(navigation->ratios()->isVisible());

    // A refresh (a decision, a filter) leaves them as they are.
    view().change({ Shoot::landscape }, ManualChoice::exclude);
    desk().setFilter(GalleryStatus::all);
    settle();
    // The same address means the refresh updated this navigation in place; a rebuilt one would
    // have lost the expanded sections.
    EXPECT_EQ(&facets(), navigation);
    EXPECT_TRUE(navigation->frameAndColor()->expanded());
    EXPECT_TRUE(navigation->lookSection()->expanded());
    EXPECT_FALSE(navigation->ratioSection()->expanded());

    // The review page shown anew starts collapsed.
    go(DeskRoute::home());
    go(DeskRoute::projectPage(job.id));
    for (CollapsibleSection *section : facets().sections())
        EXPECT_FALSE(section->expanded());
}

TEST_F(FacetNavigationTest, ARefreshReusesTheRowsItShows)
{
    openShoot();
    desk().setFilter(GalleryStatus::all);
    settle();
    openEverySection();
    FacetNavigation &navigation = facets();
    // Kept to compare addresses after the refreshes, since equal titles alone wouldn't show that a
    // widget was reused.
    FacetRow *jpg = row(navigation.formats(), QStringLiteral("JPG"));
    FacetRow *landscape = row(navigation.directions(), QStringLiteral("横图"));
    // Only listed rows are made: the lists' rows and the four that always stand.
    const auto made = [&] { return navigation.findChildren<FacetRow *>().size(); };
    const qsizetype listed = navigation.issues()->rows().size() + navigation.formats()->rows().size()
        + navigation.directions()->rows().size() + navigation.ratios()->rows().size()
        + navigation.colors()->rows().size() + navigation.topics()->rows().size();
    EXPECT_EQ(made(), listed + 3) << "全部格式, 人物待确认 and 全部主题";

    // One facet query per change, however many parts of the window read it.
    const int queries = desk().galleryQueries;
    press(landscape);
    EXPECT_EQ(desk().galleryQueries, queries + 1);
    EXPECT_EQ(row(navigation.formats(), QStringLiteral("JPG")), jpg);
    // The direction filter narrows this count, so it is compared with the desk's own value.
    // Reading the facets here must not start a query either, as the total below stays at one more
    // than the baseline.
    EXPECT_EQ(jpg->countText(), QString::number(desk().facets().formats.at(QStringLiteral("JPG"))));
    view().change({ Shoot::landscape }, ManualChoice::exclude);
    settle();
    EXPECT_EQ(row(navigation.directions(), QStringLiteral("横图")), landscape);
    EXPECT_EQ(desk().galleryQueries, queries + 1) << "an exclusion under all changes no photo the facets count";
}

TEST_F(FacetNavigationTest, AssistiveTechnologyFindsEveryRow)
{
    openShoot([](WeddingJob &job) {
        job.shootingType = ShootingType::portrait;
        job.lookFolders = QList<QString> { Shoot::morningLook, Shoot::eveningLook };
        job.peopleGroups = QList<PeopleGroup> { PeopleGroup {
            .name = QStringLiteral("新娘"), .photos = { Shoot::square } } };
    });
    // These filters keep rows listed even without photos, so the accessibility check also meets
    // rows that stand at 0.
    desk().setIssueFilter(TechnicalIssue::focus);
    desk().setFileFormatFilter(QStringLiteral("CR3"));
    desk().setTopic(Topic::tea);
    settle();
    openEverySection();
    for (int i = 0; i < 3; ++i)
        settle();
    const QStringList faults = accessibilityFaults(reviewPage());
    EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join(u'\n'));
    for (CollapsibleSection *section : facets().sections())
        EXPECT_FALSE(
            section->disclosure()->accessibleName().isEmpty() && section->disclosure()->text().isEmpty());
}

// The rows apart from a page.
TEST(FacetRowTest, NamesAsTheyAreLongTitlesWrapOrElide)
{
    const QString name = QStringLiteral("A&B <b>造型</b> · 白色主纱与头纱（海边日落与草坪）");
    FacetRow facet(FacetRow::Look::facet);
    facet.setEntry({ QStringLiteral("x/A&B"), name, 12345, false, {} });
    // The height for this width is asked for first, giving the wrapped title room for all its
    // lines.
    facet.resize(160, facet.heightForWidth(160));
    EXPECT_EQ(facet.accessibleName(), name);
    // Button text with "&B" would make Qt register Alt+B as a shortcut; the title must stay plain
    // text.
    EXPECT_TRUE(facet.shortcut().isEmpty());
    // Spaces are removed on both sides because a line break may swallow the one it falls on.
    EXPECT_EQ(facet.titleLines().join(QString()).remove(u' '), QString(name).remove(u' '))
        << "wrapped whole onto further lines";
    EXPECT_GT(facet.titleLines().size(), 1);
    EXPECT_GT(facet.heightForWidth(160), facet.sizeHint().height());
    EXPECT_FALSE(facet.isChecked());

    FacetRow topic(FacetRow::Look::topic);
    topic.setEntry({ QStringLiteral("x"), name, 0, true, {} });
    // The height of the size hint leaves room for a single line, so this look has to elide, and
    // the tooltip carries the full name.
    topic.resize(160, topic.sizeHint().height());
    ASSERT_EQ(topic.titleLines().size(), 1);
    EXPECT_TRUE(topic.titleLines()[0].endsWith(QChar(0x2026)));
    EXPECT_EQ(topic.toolTip(), name);
    EXPECT_TRUE(topic.isChecked());
    EXPECT_EQ(topic.titleColor(), Colors::gold());
    topic.click(); // a click asks; only the entry says what is in force
    EXPECT_TRUE(topic.isChecked());
}

TEST(SidebarFacetsTest, EachLookAndPersonOnce)
{
    WeddingJob job;
    job.shootingType = ShootingType::portrait;
    const QUuid person = QUuid::createUuid();
    // Three folders, two of them the same path: two entries must remain. Duplicates are judged by
    // the full path, as all three end in "Look1".
    job.lookFolders = QList<QString> { "a/Look1", "a/Look1", "b/Look1" };
    job.peopleGroups = QList<PeopleGroup> { PeopleGroup { .id = person, .name = "甲" },
        PeopleGroup { .id = person, .name = "乙" } };
    FacetCounts counts;
    counts.looks = { { "a/Look1", 2 }, { "b/Look1", 1 } };
    counts.people = { { person, 4 } };
    const SidebarFacets facets = sidebarFacets(counts, GalleryFilterKey {}, job, {});
    ASSERT_TRUE(facets.looks);
    EXPECT_EQ(facets.looks->size(), 2);
    ASSERT_TRUE(facets.people);
    ASSERT_EQ(facets.people->groups.size(), 1);
    // Two groups share one id with different names: the first name is kept and the id's count of 4
    // appears once.
    EXPECT_EQ(facets.people->groups[0].title, QStringLiteral("甲"));
    EXPECT_EQ(facets.people->groups[0].count, 4);
}

} // namespace
