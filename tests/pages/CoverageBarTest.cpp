/*
 * Drives the coverage bar and the note menu inside a whole review page. A test prepares a job,
 * mostly through weddingDay, opens it with openShoot, then reads or clicks the bar and checks the
 * desk's filters, the view's requests or the texts shown. State flows both ways: choices in the
 * bar change the desk, and edits on the desk change the bar. Texts and visibility are read after
 * settle(), while rows() opens a menu afresh.
 */
#include "ReviewFixture.h"

#include "AccessibilityCheck.h"
#include "QtPrinters.h"
#include "model/EffectiveRules.h"
#include "model/NoteInterpretation.h"
#include "pages/CoverageBar.h"
#include "pages/ReviewHeader.h"
#include "pages/ReviewPage.h"
#include "pages/ReviewSidebar.h"
#include "shell/LinesLabel.h"
#include "shell/MainView.h"
#include "shell/Menu.h"
#include "shell/MenuButton.h"
#include "workspace/Desk.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace {

// Photo faces of a line-up of three guests: a formal group portrait.
QList<Face> lineUp()
{
    // Three boxes of equal size, 0.25 apart and almost level, with y between 0.40 and 0.42.
    return { Face { .x = 0.2, .y = 0.4, .w = 0.08, .h = 0.1 },
        Face { .x = 0.45, .y = 0.42, .w = 0.08, .h = 0.1 },
        Face { .x = 0.7, .y = 0.4, .w = 0.08, .h = 0.1 } };
}

// The reference points into job.photos, so it must be used before anything is appended there. An
// unknown ID throws, so a mistyped one cannot leave the job silently unchanged.
Photo &photo(WeddingJob &job, const QString &id)
{
    for (Photo &each : job.photos) {
        if (each.path == id)
            return each;
    }
    throw std::runtime_error("no such photo");
}

// The wedding copy of the shoot: the tea in two frames (one kept, one under review), the send-off in the
// burst (nothing kept, at least 2 asked for, its section short by as many), the rings asked for 3 without
// a frame; a line-up of two frames of which nothing is kept; the other frames under review or excluded.
void weddingDay(WeddingJob &job)
{
    job.shootingType = ShootingType::wedding;
    // A new map drops any topics the shoot came with. Each photo first gets an empty entry, then
    // the tea and send-off frames are overwritten.
    job.manualTopics.emplace();
    for (const Photo &each : job.photos)
        (*job.manualTopics)[each.path] = {};
    (*job.manualTopics)[Shoot::landscape] = { Topic::tea };
    (*job.manualTopics)[Shoot::portrait] = { Topic::tea };
    for (const QString &id : Shoot::burst)
        (*job.manualTopics)[id] = { Topic::sendOff };
    // Tea is given no minimum here; its row in the bar still reads 至少留 1.
    job.rules.momentMinimums
        = std::map<WeddingMoment, int> { { WeddingMoment::rings, 3 }, { WeddingMoment::sendOff, 2 } };
    job.rules.sectionMinimums = std::map<WeddingSection, int> { { WeddingSection::sendOff, 2 } };

    // Cleared first, so the numbers the tests expect depend on the choices below and not on the
    // shoot's own.
    job.decisions.clear();
    job.decisions[Shoot::landscape] = ManualChoice::keep;
    for (const QString &id : { Shoot::portrait, Shoot::square, Shoot::panorama, Shoot::grey })
        job.decisions[id] = ManualChoice::review;
    for (const QString &id : Shoot::burst + QList<QString> { Shoot::rawPair })
        job.decisions[id] = ManualChoice::exclude;
    photo(job, Shoot::square).faces = lineUp();
    photo(job, Shoot::panorama).faces = lineUp();
    // Square comes first, and the group's row in the menu takes its name from that photo.
    job.groups.append(PhotoGroup { QUuid::createUuid(), { Shoot::square, Shoot::panorama } });
}

// A menu's rows as they read, after it opened: "[text]" for a disabled row, "—" for a divider.
QStringList rows(MenuButton *button)
{
    // The rows are brought up to date on opening, so the menu has to pop up before they are read.
    // iconText gives an action's text without its mnemonic marks.
    button->popUp();
    QStringList texts;
    for (const QAction *action : button->rowsMenu().actions()) {
        if (action->isSeparator())
            texts.append(QStringLiteral("—"));
        else
            texts.append(action->isEnabled() ? action->iconText() : u'[' + action->iconText() + u']');
    }
    button->rowsMenu().close();
    return texts;
}

// Opens the menu and chooses the row that reads `text`.
void choose(MenuButton *button, const QString &text)
{
    // The menu is opened for its current rows and closed before the action runs, so the handler
    // does not work under an open popup. A text that matches no row records a failure but does not
    // stop the test.
    button->popUp();
    for (QAction *action : button->rowsMenu().actions()) {
        if (action->iconText() == text) {
            button->rowsMenu().close();
            action->trigger();
            return;
        }
    }
    button->rowsMenu().close();
    ADD_FAILURE() << "no row " << qPrintable(text);
}

class CoverageBarTest : public ReviewTest {
protected:
    CoverageBar *bar() { return reviewPage()->coverageBar(); }
    template <class Widget> Widget *item(const char *name)
    {
        // Finds by object name and type together and gives null when either does not match, so the
        // names used in the tests must equal the bar's own.
        return bar()->findChild<Widget *>(QString::fromUtf8(name));
    }
};

TEST_F(CoverageBarTest, TheBarOfAWeddingDay)
{
    openShoot(weddingDay);
    ASSERT_TRUE(reviewPage()->momentBarPlace()->isVisible());
    ASSERT_TRUE(bar()->isVisible());

    // Tea and send-off have photos; the rings have a row but no photo, so they are not counted.
    EXPECT_EQ(bar()->checkMenu()->text(), QStringLiteral("环节检查 · 已识别 2 项"));
    // Tea has one frame kept and one under review; the three burst frames are all excluded, so the
    // send-off shows 0 for both. The last row lists the 10 of 13 moments that have no row.
    EXPECT_EQ(rows(bar()->checkMenu()),
        QStringList({ QStringLiteral("敬茶 · 拍到 2 · 已留 1 · 待复核 1 · 至少留 1"),
            QStringLiteral("[交换戒指 · 拍到 0 · 已留 0 · 待复核 0 · 至少留 3]"),
            QStringLiteral("送别 · 拍到 3 · 已留 0 · 待复核 0 · 至少留 2"), QStringLiteral("—"),
            QStringLiteral(
                "[未确认 · 准备与妆造、接亲与互动、入场、誓词、仪式、晚宴、敬酒、首舞、表演、烟花]") }));

    ASSERT_TRUE(bar()->groupsMenu()->isVisible());
    EXPECT_EQ(bar()->groupsMenu()->text(), QStringLiteral("多人同框未留 · 1 组"));
    EXPECT_EQ(
        bar()->groupsMenu()->toolTip(), QStringLiteral("查看整组还没有保留、尚未由你全部排除的多人画面"));
    EXPECT_EQ(rows(bar()->groupsMenu()), QStringList({ QStringLiteral("square.jpg · 2 张 · 已留 0") }));

    ASSERT_TRUE(bar()->fillMenu()->isVisible());
    EXPECT_EQ(bar()->fillMenu()->text(), QStringLiteral("补足环节"));
    // The rings lack 3 - 0 and the send-off 2 - 0. Tea has one kept against a minimum of 1 and so
    // gets no row.
    EXPECT_EQ(rows(bar()->fillMenu()),
        QStringList({ QStringLiteral("交换戒指 · 缺 3 张"), QStringLiteral("送别 · 缺 2 张") }));

    // The send-off is short as a moment and as a section by the same 2: said once.
    const auto *missing = item<LinesLabel>("coverage-missing");
    ASSERT_TRUE(missing->isVisible());
    EXPECT_EQ(missing->text(), QStringLiteral("待补 交换戒指 3 张、送别 2 张"));
    EXPECT_EQ(missing->toolTip(), missing->text());
    const auto *review = item<QToolButton>("coverage-review");
    ASSERT_TRUE(review->isVisible());
    EXPECT_EQ(review->text(), QStringLiteral("查看待复核 · %1 张").arg(desk().count(GalleryStatus::review)));
    EXPECT_TRUE(item<QToolButton>("coverage-timeline")->isVisible());
    // The hint and the clear button take turns: the hint shows until a row has narrowed the
    // gallery to its photos.
    EXPECT_TRUE(item<QLabel>("coverage-hint")->isVisible());
    EXPECT_FALSE(item<QToolButton>("coverage-clear")->isVisible());

    const QStringList faults = accessibilityFaults(reviewPage());
    EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join(u'\n'));

    // The rows follow every edit when the menu opens again; the title on the page's next turn.
    desk().choices({ Shoot::portrait }, ManualChoice::keep);
    // Portrait moved from review to kept. No settle() is needed, since rows() opens the menu
    // again.
    EXPECT_EQ(
        rows(bar()->checkMenu()).value(0), QStringLiteral("敬茶 · 拍到 2 · 已留 2 · 待复核 0 · 至少留 1"));
    // Two kept burst frames meet the send-off's minimum of 2, so it leaves both the fill menu and
    // the missing text.
    desk().choices({ Shoot::burst[0], Shoot::burst[1] }, ManualChoice::keep);
    settle();
    EXPECT_EQ(rows(bar()->fillMenu()), QStringList({ QStringLiteral("交换戒指 · 缺 3 张") }));
    EXPECT_EQ(missing->text(), QStringLiteral("待补 交换戒指 3 张"));
}

TEST_F(CoverageBarTest, AMomentRowShowsExactlyItsPhotos)
{
    openShoot(weddingDay);
    // These two filters could hide the tea frames. Choosing the row must lift them, or the gallery
    // would show fewer photos than the row promises.
    desk().setTopic(Topic::sendOff);
    desk().setFileFormatFilter(QStringLiteral("JPG"));
    settle();

    choose(bar()->checkMenu(), QStringLiteral("敬茶 · 拍到 2 · 已留 1 · 待复核 1 · 至少留 1"));
    EXPECT_FALSE(desk().topic());
    EXPECT_FALSE(desk().fileFormatFilter());
    EXPECT_EQ(desk().filter(), GalleryStatus::all);
    EXPECT_EQ(desk().galleryIDs(), QList<QString>({ Shoot::landscape, Shoot::portrait }));
    settle();
    auto *clear = item<QToolButton>("coverage-clear");
    ASSERT_TRUE(clear->isVisible());
    EXPECT_FALSE(item<QLabel>("coverage-hint")->isVisible());

    // Clearing leads to the whole shoot, not back to the topic and format filters that were set
    // before the row was chosen.
    QTest::mouseClick(clear, Qt::LeftButton);
    EXPECT_FALSE(desk().coverageIDs());
    EXPECT_EQ(desk().filter(), GalleryStatus::all);
    EXPECT_EQ(desk().galleryIDs().size(), Shoot::review().job.photos.size());
    settle();
    EXPECT_FALSE(clear->isVisible());
    EXPECT_TRUE(item<QLabel>("coverage-hint")->isVisible());

    // A line-up's row likewise.
    choose(bar()->groupsMenu(), QStringLiteral("square.jpg · 2 张 · 已留 0"));
    const QList<QString> shown = desk().galleryIDs();
    // Compared as sets, so the order of the two frames in the gallery does not matter here.
    EXPECT_EQ(QSet<QString>(shown.cbegin(), shown.cend()), QSet<QString>({ Shoot::square, Shoot::panorama }));

    // "查看待复核" starts from an unfiltered gallery too.
    desk().setTopic(Topic::tea);
    settle();
    QTest::mouseClick(item<QToolButton>("coverage-review"), Qt::LeftButton);
    EXPECT_EQ(desk().filter(), GalleryStatus::review);
    EXPECT_FALSE(desk().topic());
    EXPECT_FALSE(desk().coverageIDs());
}

TEST_F(CoverageBarTest, FillRowsAndTheTimelineOpenTheirSheets)
{
    openShoot(weddingDay);
    choose(bar()->fillMenu(), QStringLiteral("送别 · 缺 2 张"));
    ASSERT_TRUE(view().fillRequest());
    EXPECT_EQ(view().fillRequest()->moment, WeddingMoment::sendOff);
    EXPECT_EQ(view().fillRequest()->count, 2);
    // Kept to show that the next choice makes a request with an ID of its own.
    const QUuid first = view().fillRequest()->id;
    // Without this reset, the assertion after the next choice could pass on the old request.
    view().setFillRequest(std::nullopt);
    choose(bar()->fillMenu(), QStringLiteral("交换戒指 · 缺 3 张"));
    ASSERT_TRUE(view().fillRequest());
    EXPECT_EQ(view().fillRequest()->moment, WeddingMoment::rings);
    EXPECT_EQ(view().fillRequest()->count, 3);
    EXPECT_NE(view().fillRequest()->id, first);
    view().setFillRequest(std::nullopt);

    QTest::mouseClick(item<QToolButton>("coverage-timeline"), Qt::LeftButton);
    EXPECT_TRUE(view().showingTimeline());
    view().setShowingTimeline(false);
}

TEST_F(CoverageBarTest, ASequenceNamesAMomentNoTagConfirms)
{
    // The burst loses its send-off tags and gets hints of fireworks instead, so that moment is
    // known from the sequence alone.
    openShoot([](WeddingJob &job) {
        weddingDay(job);
        for (const QString &id : Shoot::burst) {
            (*job.manualTopics)[id] = {};
            photo(job, id).momentHints = QList<WeddingMoment> { WeddingMoment::fireworks };
        }
    });
    // Checks the ground first: without such a sequence the menu would have nothing to offer, and a
    // missing row would say nothing about the bar.
    ASSERT_TRUE(std::any_of(desk().weddingSequences.cbegin(), desk().weddingSequences.cend(),
        [](const WeddingSequenceCoverage &sequence) { return sequence.moment == WeddingMoment::fireworks; }));
    const QStringList check = rows(bar()->checkMenu());
    EXPECT_TRUE(check.contains(QStringLiteral("核对可能的烟花"))) << qPrintable(check.join(u'\n'));
    // The last row lists the unplaced moments; fireworks has moved from there to its candidate
    // row.
    EXPECT_FALSE(check.last().contains(QStringLiteral("烟花")));
    choose(bar()->checkMenu(), QStringLiteral("核对可能的烟花"));
    EXPECT_EQ(desk().filter(), GalleryStatus::all);
    // Asserted before the loop dereferences it. The loop asks that the burst is included and does
    // not rule out further photos.
    ASSERT_TRUE(desk().coverageIDs());
    for (const QString &id : Shoot::burst)
        EXPECT_TRUE(desk().coverageIDs()->contains(id)) << qPrintable(id);
}

TEST_F(CoverageBarTest, OnlyWeddingsHaveTheBar)
{
    openShoot([](WeddingJob &job) {
        // The job keeps the tags, minimums and groups of a wedding, so the type is the one thing
        // that can hide the bar.
        weddingDay(job);
        job.shootingType = ShootingType::portrait;
    });
    EXPECT_FALSE(reviewPage()->momentBarPlace()->isVisible());
    EXPECT_FALSE(bar()->shown());
    // No room is kept for it: under the header comes the one-pixel divider, then the sidebar.
    EXPECT_EQ(reviewPage()->sidebar()->geometry().top(), reviewPage()->header()->geometry().bottom() + 2);
}

TEST_F(CoverageBarTest, AJobWithoutATypeIsAWedding)
{
    openShoot([](WeddingJob &job) {
        // The type is reset after weddingDay, which would otherwise set it again.
        weddingDay(job);
        job.shootingType.reset();
    });
    EXPECT_TRUE(reviewPage()->momentBarPlace()->isVisible());
    EXPECT_EQ(bar()->checkMenu()->text(), QStringLiteral("环节检查 · 已识别 2 项"));
}

// The note's rows with the real note reader: two requirements it understands, a preferred subject on 10
// photos (4 kept, then one of them excluded), one no photo carries, and two equal lines it keeps as
// remarks, with "&" and a tab that show as written.
TEST_F(CoverageBarTest, TheNoteMenuTellsWhatTheNoteBecame)
{
    // In menu text "&" marks a mnemonic and a tab starts the shortcut column, so this remark tests
    // that neither is taken that way.
    const QString remark = QStringLiteral("父母 & 长辈\t合影请单独挑出");
    const WeddingJob job = openShoot([&remark](WeddingJob &job) {
        job.shootingType = ShootingType::wedding;
        job.rules.note = QStringLiteral("交付 600 张\n每组连拍最多留 2 张\n女性人物多留\n场地全景多留\n")
            + remark + u'\n' + remark;
        // Ten readable photos: the nine of the shoot and one more.
        Photo more;
        more.path = QStringLiteral("more/IMG_0001.JPG");
        // The photo is added to both the inputs and the photos, so the two lists stay in step.
        job.inputs.append(InputPhoto { .path = more.path });
        job.photos.append(more);
        job.manualTopics.emplace();
        job.decisions.clear();
        for (qsizetype i = 0; i < job.photos.size(); ++i) {
            (*job.manualTopics)[job.photos[i].path] = { Topic::women };
            // The right side of the assignment is evaluated first, so size() does not yet count
            // this photo: sizes 0 to 3 give keep, and exactly four are kept. The unreadable photo
            // gets the topic but no choice.
            if (!job.photos[i].error)
                job.decisions[job.photos[i].path]
                    = job.decisions.size() < 4 ? ManualChoice::keep : ManualChoice::review;
        }
    });
    // Ten readable photos and one with an error; the menu's 识别 10 张 leaves the latter out.
    ASSERT_EQ(job.photos.size(), 11);
    auto *menu = reviewPage()->header()->noteMenuPlace()->findChild<MenuButton *>();
    ASSERT_TRUE(menu && menu->isVisible());
    EXPECT_EQ(menu->text(), QStringLiteral("本单补充要求"));
    EXPECT_LE(menu->width(), menu->sizeHint().width()) << "sized to its title";

    // The same reader supplies the expected action rows, so their wording is not repeated here;
    // the first is spelled out as a fixed point.
    const NoteInterpretation read = interpretNote(job.rules, ShootingType::wedding);
    // The note's first four lines become actions, the two remarks do not.
    ASSERT_EQ(read.actions.size(), 4);
    EXPECT_EQ(read.actions[0], QStringLiteral("整单交付 目标 600 张"));
    QStringList expected;
    for (const QString &action : read.actions)
        expected.append(u'[' + action + u']');
    const QString shown = QStringLiteral("[仅作备注 · 父母 & 长辈 合影请单独挑出]");
    // After the actions come the subject not found, the subject found with its counts, the divider
    // and the remarks. Equal remarks are not merged, so the same row is expected twice.
    expected += { QStringLiteral("[本单未识别到场地全景]"),
        QStringLiteral("[女性人物 · 识别 10 张 · 保留 4 张]"), QStringLiteral("—"), shown, shown };
    EXPECT_EQ(rows(menu), expected);

    // The loop ends with the last kept photo. Any of the four would do: excluding one lowers the
    // kept count to 3 and leaves the 10 recognised as they were.
    QString kept;
    for (const auto &[id, choice] : desk().job()->decisions) {
        if (choice == ManualChoice::keep)
            kept = id;
    }
    desk().choices({ kept }, ManualChoice::exclude);
    EXPECT_TRUE(rows(menu).contains(QStringLiteral("[女性人物 · 识别 10 张 · 保留 3 张]")));

    const QStringList faults = accessibilityFaults(reviewPage());
    EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join(u'\n'));
}

TEST_F(CoverageBarTest, NoNoteMenuWhileTheNoteIsNotRead)
{
    openShoot([](WeddingJob &job) {
        // The note holds a line that the reader understands in the test above, so the menu is
        // missing because of usesNote and not for want of content.
        job.rules.note = QStringLiteral("女性人物多留");
        job.rules.usesNote = false;
    });
    EXPECT_FALSE(reviewPage()->header()->noteMenuPlace()->isVisible());
}

} // namespace
