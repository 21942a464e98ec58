#include "GalleryFixture.h"
#include "ScopedLocale.h"

#include "gallery/BatchNotice.h"
#include "gallery/ColorMenu.h"
#include "gallery/ComparisonSuggestions.h"
#include "gallery/GalleryFilterRow.h"
#include "gallery/GalleryGrid.h"
#include "gallery/GalleryHeader.h"
#include "gallery/GalleryPane.h"
#include "gallery/GalleryPaneTexts.h"
#include "gallery/ReplacementFeedback.h"
#include "gallery/SelectionBar.h"
#include "shell/ActionButton.h"
#include "shell/LinesLabel.h"
#include "shell/MainView.h"
#include "shell/Menu.h"
#include "shell/MenuButton.h"
#include "workspace/Desk.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using GalleryPaneTest = GalleryTest;

QString id(int n)
{
    return QStringLiteral("IMG_%1.JPG").arg(n, 4, 10, QLatin1Char('0'));
}

// Fills a menu as it is about to open and runs its item with `text`; false when it has none.
bool choose(QMenu &menu, const QString &text)
{
    emit menu.aboutToShow();
    for (QAction *action : menu.actions()) {
        if (action->text() == text) {
            action->trigger();
            return true;
        }
    }
    return false;
}

QStringList texts(QMenu &menu)
{
    emit menu.aboutToShow();
    QStringList result;
    for (QAction *action : menu.actions()) {
        if (!action->isSeparator())
            result.append(action->text());
    }
    return result;
}

// A frame the engine left for review because the subject's eyes look closed while she speaks, laughing:
// the review tier the photographer may look at later.
void reviewLater(WeddingJob &job, int n)
{
    Photo &photo = job.photos[n - 1];
    photo.faces = { Face {
        .x = 0.4, .y = 0.4, .w = 0.2, .h = 0.2, .eyeHint = true, .eyeOpenness = 0.05, .mouthOpening = 0.3 } };
    if (!job.manualTopics)
        job.manualTopics = std::map<QString, QList<Topic>>();
    (*job.manualTopics)[photo.path] = { Topic::candid };
    Proposal &proposal = (*job.plan)[photo.path];
    proposal.state = ProposalState::review;
    proposal.technicalIssues = QList<TechnicalIssue> { TechnicalIssue::eyes };
}

TEST(GalleryPaneTexts, TheTitleTakesTheTopicThenTheIssueThenTheStatus)
{
    const struct {
        std::optional<Topic> topic;
        std::optional<TechnicalIssue> issue;
        GalleryStatus filter;
        QString title;
    } cases[] = {
        { Topic::couple, TechnicalIssue::eyes, GalleryStatus::keep, rawValue(Topic::couple) },
        { std::nullopt, TechnicalIssue::eyes, GalleryStatus::keep, QStringLiteral("眼睛状态") },
        { std::nullopt, TechnicalIssue::focus, GalleryStatus::all, QStringLiteral("对焦或抖动") },
        { std::nullopt, TechnicalIssue::exposure, GalleryStatus::all, QStringLiteral("曝光异常") },
        { std::nullopt, TechnicalIssue::misfire, GalleryStatus::all, QStringLiteral("疑似误拍") },
        { std::nullopt, TechnicalIssue::unreadable, GalleryStatus::all, QStringLiteral("无法读取") },
        { std::nullopt, std::nullopt, GalleryStatus::all, QStringLiteral("全部已筛选") },
        { std::nullopt, std::nullopt, GalleryStatus::keep, QStringLiteral("已保留") },
        { std::nullopt, std::nullopt, GalleryStatus::exclude, QStringLiteral("已排除") },
        { std::nullopt, std::nullopt, GalleryStatus::review, QStringLiteral("待复核") },
        { std::nullopt, std::nullopt, GalleryStatus::starred, QStringLiteral("已评级") },
        { std::nullopt, std::nullopt, GalleryStatus::burst, QStringLiteral("连拍") },
        { std::nullopt, std::nullopt, GalleryStatus::similar, QStringLiteral("相似画面") },
    };
    for (const auto &c : cases)
        EXPECT_EQ(GalleryPaneTexts::title(c.topic, c.issue, c.filter), c.title) << c.title.toStdString();
}

// Counts in the user's locale (grouped), the review clusters in plain digits; no tail for an empty list.
TEST(GalleryPaneTexts, TheStatusLineCountsWhatTheGalleryShows)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    GallerySections many;
    many.ids = QList<QString>(1234, QStringLiteral("x"));
    many.scenes = QList<SceneSection>(1500);
    many.similarGroups = QList<BurstSection>(2000);
    many.reviews = QList<ReviewCluster>(1200);
    const GallerySections none;
    const struct {
        GalleryStatus filter;
        const GallerySections &gallery;
        QString line;
    } cases[] = {
        { GalleryStatus::keep, many, QStringLiteral("1,234 张 · 会进入交付文件夹") },
        { GalleryStatus::exclude, many, QStringLiteral("1,234 张 · 可随时恢复保留") },
        { GalleryStatus::review, many, QStringLiteral("1200 组 · 1,234 张 · 等你确认去留，可另存查看") },
        { GalleryStatus::starred, many, QStringLiteral("1,234 张 · 1–5 星") },
        { GalleryStatus::all, many, QStringLiteral("1,234 张 · 可按状态和主题复查") },
        { GalleryStatus::burst, many,
            QStringLiteral("1,500 个场景 · 1,234 张连拍 · 同一机位短间隔连续拍摄") },
        { GalleryStatus::similar, many, QStringLiteral("2,000 组 · 1,234 张 · 跨拍摄段的相近画面") },
        { GalleryStatus::keep, none, QStringLiteral("0 张") },
        { GalleryStatus::review, none, QStringLiteral("0 组 · 0 张") },
        { GalleryStatus::burst, none, QStringLiteral("0 个场景 · 0 张连拍") },
    };
    for (const auto &c : cases)
        EXPECT_EQ(GalleryPaneTexts::statusLine(c.filter, c.gallery, english), c.line) << c.line.toStdString();
    EXPECT_EQ(GalleryPaneTexts::statusLine(GalleryStatus::keep, many, QLocale::c()),
        QStringLiteral("1234 张 · 会进入交付文件夹"));
}

// The header over the real workspace: title and status line follow the filters; a cluster whose photos
// the search leaves out is no longer counted.
TEST_F(GalleryPaneTest, TheHeaderFollowsTheFiltersAndTheList)
{
    const ScopedLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    WeddingJob job = handJob(9);
    for (int n : { 1, 2 })
        (*job.plan)[id(n)].state = ProposalState::review;
    (*job.plan)[id(7)].state = ProposalState::review;
    openJob(job);
    GalleryHeader *header = pane()->header();

    desk().setFilter(GalleryStatus::keep);
    settle();
    EXPECT_EQ(header->title()->text(), QStringLiteral("已保留"));
    EXPECT_EQ(header->statusLine()->text(), QStringLiteral("6 张 · 会进入交付文件夹"));

    desk().setFilter(GalleryStatus::review);
    settle();
    EXPECT_EQ(header->title()->text(), QStringLiteral("待复核"));
    EXPECT_EQ(header->statusLine()->text(), QStringLiteral("2 组 · 3 张 · 等你确认去留，可另存查看"));
    desk().setQuery(QStringLiteral("IMG_000"));
    desk().setQuery(QStringLiteral("0007"));
    settle();
    EXPECT_EQ(header->statusLine()->text(), QStringLiteral("1 组 · 1 张 · 等你确认去留，可另存查看"));
    EXPECT_EQ(header->search()->text(), QStringLiteral("0007"));

    desk().setQuery(QStringLiteral("nothing"));
    settle();
    EXPECT_EQ(header->statusLine()->text(), QStringLiteral("0 组 · 0 张"));

    desk().clearGalleryFilters();
    desk().setFilter(GalleryStatus::all);
    settle();
    EXPECT_EQ(header->title()->text(), QStringLiteral("全部已筛选"));
    desk().setIssueFilter(TechnicalIssue::eyes);
    desk().setTopic(Topic::couple);
    settle();
    EXPECT_EQ(header->title()->text(), rawValue(Topic::couple));
}

// Select-all takes every readable listed photo, then clears; with nothing listed and nothing marked it
// is disabled, with marks it stays the way to clear them.
TEST_F(GalleryPaneTest, SelectAllMarksTheReadableListThenClears)
{
    WeddingJob job = handJob(5);
    job.photos[2].error = QStringLiteral("无法读取");
    openJob(job);
    desk().setFilter(GalleryStatus::all);
    settle();
    ActionButton *button = pane()->header()->selectAllButton();
    EXPECT_EQ(button->text(), QStringLiteral("全选"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("全选当前列表（Ctrl+A）"));
    EXPECT_FALSE(button->prominent());
    ASSERT_TRUE(button->isEnabled());

    QTest::mouseClick(button, Qt::LeftButton);
    settle();
    EXPECT_EQ(view().marked(), (QSet<QString> { id(1), id(2), id(4), id(5) }));
    EXPECT_EQ(button->text(), QStringLiteral("取消全选 (4)"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("取消全选（Ctrl+D 或 Esc）"));
    EXPECT_TRUE(button->prominent());

    // With nothing listed, marks made after the list changed are still cleared by it.
    desk().setQuery(QStringLiteral("nothing"));
    settle();
    EXPECT_TRUE(view().marked().isEmpty());
    EXPECT_FALSE(button->isEnabled());
    view().setMarked({ id(1) });
    settle();
    EXPECT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
    EXPECT_TRUE(view().marked().isEmpty());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->text(), QStringLiteral("全选"));
}

// The search edits the workspace's query and its keyboard focus is the window's search focus. It never
// takes the keyboard by itself: opening the project leaves the keys to the grid.
TEST_F(GalleryPaneTest, TheSearchEditsTheQueryAndFollowsSearchFocus)
{
    view().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view()));
    openJob(handJob(6));
    view().setGuidePage(std::nullopt);
    settle();
    QLineEdit *search = pane()->header()->search();
    EXPECT_FALSE(search->hasFocus());
    EXPECT_FALSE(view().searchFocused());
    QTest::simulateEvent(
        view().windowHandle(), true, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"), false);
    QTest::simulateEvent(
        view().windowHandle(), false, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"), false);
    EXPECT_EQ(view().marked().size(), 6);
    view().clearSelection();
    // Focus moving on through the window (Tab, or a focused control hidden) passes the field by.
    for (int i = 0; i < 80 && QApplication::focusWidget(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_NE(QApplication::focusWidget(), search) << i;
    }
    EXPECT_FALSE(view().searchFocused());

    EXPECT_EQ(search->placeholderText(), QStringLiteral("搜索文件名"));
    EXPECT_EQ(search->width(), GalleryHeader::searchWidth);

    view().setSearchFocused(true);
    EXPECT_TRUE(search->hasFocus());
    QTest::keyClicks(search, QStringLiteral("0004"));
    EXPECT_EQ(desk().query(), QStringLiteral("0004"));
    settle();
    EXPECT_EQ(grid()->gallery().ids, QList<QString> { id(4) });

    view().setSearchFocused(false);
    EXPECT_FALSE(search->hasFocus());
    search->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(view().searchFocused());
    search->clearFocus();
    EXPECT_FALSE(view().searchFocused());
}

// The colour and star filters: their menus set the workspace's filters and their titles follow.
TEST_F(GalleryPaneTest, TheColourAndStarMenusSetTheirFilters)
{
    openJob(handJob(6));
    GalleryHeader *header = pane()->header();
    ColorMenu *colors = header->colorMenu();
    EXPECT_EQ(colors->accessibleName(), QStringLiteral("颜色标记"));
    ASSERT_TRUE(choose(colors->itemsMenu(), rawValue(FinderColor::blue)));
    EXPECT_EQ(desk().colorFilter(), FinderColor::blue);
    settle();
    EXPECT_EQ(colors->accessibleName(), rawValue(FinderColor::blue));
    EXPECT_EQ(colors->color(), FinderColor::blue);
    ASSERT_TRUE(choose(colors->itemsMenu(), QStringLiteral("查看全部标记")));
    EXPECT_EQ(desk().colorFilter(), std::nullopt);

    MenuButton *stars = header->ratingMenu();
    EXPECT_EQ(stars->text(), QStringLiteral("星级"));
    EXPECT_EQ(texts(stars->rowsMenu()),
        (QStringList { QStringLiteral("全部星级"), QStringLiteral("1 星及以上"), QStringLiteral("2 星及以上"),
            QStringLiteral("3 星及以上"), QStringLiteral("4 星及以上"), QStringLiteral("5 星及以上") }));
    ASSERT_TRUE(choose(stars->rowsMenu(), QStringLiteral("3 星及以上")));
    EXPECT_EQ(desk().minimumRating(), 3);
    settle();
    EXPECT_EQ(stars->text(), QStringLiteral("3 星及以上"));
    ASSERT_TRUE(choose(stars->rowsMenu(), QStringLiteral("全部星级")));
    EXPECT_EQ(desk().minimumRating(), 0);
    settle();
    EXPECT_EQ(stars->text(), QStringLiteral("星级"));
}

// Each chip names its filter to assistive technology and in its tooltip and removes only that filter.
TEST_F(GalleryPaneTest, AChipRemovesOnlyItsFilter)
{
    openJob(handJob(6));
    GalleryFilterRow *row = pane()->filterRow();
    EXPECT_TRUE(row->chipButtons().isEmpty());
    EXPECT_FALSE(row->chipStrip()->isVisible());

    desk().setMinimumRating(2);
    desk().setQuery(QStringLiteral("A&B"));
    settle();
    const QList<QToolButton *> chips = row->chipButtons();
    ASSERT_EQ(chips.size(), 2);
    EXPECT_TRUE(row->chipStrip()->isVisible());
    EXPECT_EQ(chips[0]->accessibleName(), QStringLiteral("移除2 星及以上"));
    EXPECT_EQ(chips[0]->toolTip(), QStringLiteral("只移除2 星及以上"));
    EXPECT_EQ(chips[1]->accessibleName(), QStringLiteral("移除A&B"));
    EXPECT_EQ(chips[1]->text(), QStringLiteral("A&&B")); // shown as typed, no mnemonic
    // With room in the row, every chip shows whole.
    for (QToolButton *chip : chips)
        EXPECT_TRUE(row->chipStrip()->viewport()->rect().contains(chip->geometry())) << chip->geometry().x();

    QTest::mouseClick(chips[0], Qt::LeftButton);
    EXPECT_EQ(desk().minimumRating(), 0);
    EXPECT_EQ(desk().query(), QStringLiteral("A&B"));
    settle();
    ASSERT_EQ(row->chipButtons().size(), 1);
    EXPECT_EQ(row->chipButtons()[0]->toolTip(), QStringLiteral("只移除A&B"));
}

// The check of similar kept frames: under the keep filter only, disabled below two listed photos; it
// asks for the kept listed photos in list order.
TEST_F(GalleryPaneTest, TheCheckAsksForTheKeptFramesTheListShows)
{
    WeddingJob job = handJob(6);
    (*job.plan)[id(3)].state = ProposalState::alternate;
    openJob(job);
    ActionButton *check = pane()->filterRow()->checkButton();
    desk().setFilter(GalleryStatus::keep);
    settle();
    ASSERT_TRUE(check->isVisible());
    EXPECT_EQ(check->objectName(), QStringLiteral("check-retained-similarity"));
    EXPECT_EQ(check->text(), QStringLiteral("检查已留相似画面"));
    EXPECT_TRUE(check->isEnabled());

    QTest::mouseClick(check, Qt::LeftButton);
    ASSERT_TRUE(view().retainedCheck());
    const RetainedCheckRequest request = *view().retainedCheck();
    EXPECT_EQ(request.projectID, job.id);
    QList<QString> framed;
    for (const RetainedSimilarity::Frame &frame : request.frames)
        framed.append(frame.id);
    EXPECT_EQ(framed, (QList<QString> { id(1), id(2), id(4), id(5), id(6) }));
    EXPECT_EQ(request.frames[0].camera, job.photos[0].camera);
    EXPECT_EQ(request.frames[0].captured, job.photos[0].captured);
    EXPECT_EQ(request.frames[0].preview, job.photos[0].preview);

    desk().setQuery(QStringLiteral("0005"));
    settle();
    EXPECT_TRUE(check->isVisible());
    EXPECT_FALSE(check->isEnabled());

    desk().setFilter(GalleryStatus::all);
    settle();
    EXPECT_FALSE(check->isVisible());

    // Photos not kept or unknown make no frame; a list without any still makes a request.
    const RetainedCheckRequest all
        = retainedCheckRequest(desk(), job.id, { id(3), QStringLiteral("gone.jpg"), id(2) });
    ASSERT_EQ(all.frames.size(), 1);
    EXPECT_EQ(all.frames[0].id, id(2));
    const RetainedCheckRequest none = retainedCheckRequest(desk(), job.id, {});
    EXPECT_TRUE(none.frames.isEmpty());
    EXPECT_EQ(none.projectID, job.id);
    EXPECT_NE(none.id, all.id);
}

// Under the review filter: the tier menu, the deferral controls and the walk through the evidence.
TEST_F(GalleryPaneTest, ReviewControlsFilterDeferAndWalkTheList)
{
    WeddingJob job = handJob(9);
    (*job.plan)[id(1)].state = ProposalState::review;
    reviewLater(job, 4);
    reviewLater(job, 7);
    openJob(job);
    GalleryFilterRow *row = pane()->filterRow();
    desk().setFilter(GalleryStatus::keep);
    settle();
    for (QWidget *control :
        { static_cast<QWidget *>(row->tierMenu()), static_cast<QWidget *>(row->hideLaterBox()),
            static_cast<QWidget *>(row->markLaterButton()), static_cast<QWidget *>(row->reviewButton()) })
        EXPECT_FALSE(control->isVisible()) << control->objectName().toStdString();

    desk().setFilter(GalleryStatus::review);
    settle();
    ASSERT_TRUE(row->tierMenu()->isVisible());
    EXPECT_EQ(row->tierMenu()->text(), QStringLiteral("全部优先级"));
    EXPECT_EQ(texts(row->tierMenu()->rowsMenu()),
        (QStringList { QStringLiteral("全部优先级"), QStringLiteral("优先核对"), QStringLiteral("对照判断"),
            QStringLiteral("可稍后看") }));
    EXPECT_FALSE(row->hideLaterBox()->isVisible()); // nothing deferred, nothing hidden
    EXPECT_FALSE(row->markLaterButton()->isVisible());
    ASSERT_TRUE(row->reviewButton()->isVisible());
    EXPECT_EQ(row->reviewButton()->objectName(), QStringLiteral("start-evidence-review"));

    QTest::mouseClick(row->reviewButton(), Qt::LeftButton);
    ASSERT_TRUE(view().comparison());
    EXPECT_EQ(view().comparison()->reference, grid()->gallery().ids.first());
    view().setComparison(std::nullopt);

    ASSERT_TRUE(choose(row->tierMenu()->rowsMenu(), QStringLiteral("可稍后看")));
    EXPECT_EQ(desk().reviewTier(), ReviewTier::later);
    settle();
    EXPECT_EQ(row->tierMenu()->text(), QStringLiteral("可稍后看"));
    ASSERT_EQ(grid()->gallery().ids, (QList<QString> { id(4), id(7) }));
    ASSERT_TRUE(row->markLaterButton()->isVisible());

    // Deferring the listed photos hides them in the same action.
    QTest::mouseClick(row->markLaterButton(), Qt::LeftButton);
    EXPECT_TRUE(desk().hideDeferredReviews());
    EXPECT_EQ(desk().job()->deferredReviews, (std::set<QString> { id(4), id(7) }));
    settle();
    EXPECT_TRUE(grid()->gallery().ids.isEmpty());
    EXPECT_FALSE(row->markLaterButton()->isVisible());
    EXPECT_FALSE(row->reviewButton()->isVisible());
    ASSERT_TRUE(row->hideLaterBox()->isVisible());
    EXPECT_TRUE(row->hideLaterBox()->isChecked());

    QTest::mouseClick(row->hideLaterBox(), Qt::LeftButton);
    EXPECT_FALSE(desk().hideDeferredReviews());
    settle();
    EXPECT_EQ(grid()->gallery().ids, (QList<QString> { id(4), id(7) }));
    EXPECT_TRUE(row->hideLaterBox()->isVisible()); // photos are still deferred
}

// The card size: the flat width over 200 to 335, the burst width under the burst and similar filters
// over 150 to 335, both in steps of 5; moving it under one leaves the other alone.
TEST_F(GalleryPaneTest, TheSliderSizesFlatAndBurstCardsApart)
{
    WeddingJob job = handJob(6);
    job.groups.append(PhotoGroup { .photos = { id(1), id(4) } });
    openJob(job);
    QSlider *slider = pane()->filterRow()->sizeSlider();
    EXPECT_EQ(slider->accessibleName(), QStringLiteral("缩略图大小"));
    EXPECT_EQ(slider->width(), GalleryFilterRow::sliderWidth);
    desk().setFilter(GalleryStatus::keep);
    settle();
    EXPECT_EQ(slider->minimum() * 5, 200);
    EXPECT_EQ(slider->maximum() * 5, 335);
    EXPECT_EQ(slider->value() * 5, 230);
    slider->setValue(slider->value() + 3);
    EXPECT_EQ(view().thumbnailWidth(), 245);
    EXPECT_EQ(view().burstThumbnailWidth(), 170);

    desk().setFilter(GalleryStatus::similar);
    settle();
    EXPECT_EQ(slider->minimum() * 5, 150);
    EXPECT_EQ(slider->maximum() * 5, 335);
    EXPECT_EQ(slider->value() * 5, 170);
    slider->setValue(slider->minimum());
    EXPECT_EQ(view().burstThumbnailWidth(), 150);
    EXPECT_EQ(view().thumbnailWidth(), 245);
    slider->setValue(slider->maximum());
    EXPECT_EQ(view().burstThumbnailWidth(), 335);
}

// The batch notice fades in with its text and, once cleared, fades out before giving its place back.
TEST_F(GalleryPaneTest, TheBatchNoticeFadesInAndOut)
{
    openJob(handJob(6));
    BatchNotice *notice = pane()->batchNotice();
    EXPECT_FALSE(notice->isVisible());
    view().setBatchNotice(QStringLiteral("已批量保留 3 张 · 按 Ctrl+Z 可撤销"));
    settle();
    ASSERT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(), QStringLiteral("已批量保留 3 张 · 按 Ctrl+Z 可撤销"));
    QTRY_COMPARE(notice->opacity(), 1.0);

    view().setBatchNotice(std::nullopt);
    settle();
    EXPECT_TRUE(notice->isVisible()); // fading, the text kept
    EXPECT_EQ(notice->text(), QStringLiteral("已批量保留 3 张 · 按 Ctrl+Z 可撤销"));
    QTRY_VERIFY(!notice->isVisible());
}

// The replacement notice stands under the filters while the workspace holds one; its undo takes the
// replacement back and the notice goes.
TEST_F(GalleryPaneTest, TheReplacementNoticeShowsWhileSetAndUndoes)
{
    openJob(handJob(6));
    ReplacementFeedback *feedback = pane()->replacementFeedback();
    EXPECT_FALSE(feedback->isVisible());
    desk().choices({ id(2) }, ManualChoice::exclude);
    desk().replace(id(1), id(2), QList<QString> { id(1), id(2) });
    settle();
    ASSERT_TRUE(feedback->isVisible());
    EXPECT_EQ(feedback->message(), *desk().replacementNotice());

    QTest::mouseClick(feedback->undoButton(), Qt::LeftButton);
    EXPECT_FALSE(desk().replacementNotice());
    EXPECT_EQ(desk().statusByID.value(id(1)), GalleryStatus::keep);
    settle();
    EXPECT_FALSE(feedback->isVisible());
}

// Kept neighbours the engine compared make a suggestion under keep, burst and similar; choosing it opens
// their comparison.
TEST_F(GalleryPaneTest, SuggestedComparisonsOpenTheGroup)
{
    WeddingJob job = handJob(6);
    (*job.plan)[id(4)].comparisonReference = id(1);
    openJob(job);
    ComparisonSuggestions *suggestions = pane()->comparisonSuggestions();
    desk().setFilter(GalleryStatus::keep);
    settle();
    ASSERT_TRUE(suggestions->isVisible());
    EXPECT_EQ(suggestions->text(), QStringLiteral("已保留中建议对比 · 1 处"));
    EXPECT_EQ(texts(suggestions->rowsMenu()), QStringList { QStringLiteral("IMG_0001.JPG · 2 张") });
    ASSERT_TRUE(choose(suggestions->rowsMenu(), QStringLiteral("IMG_0001.JPG · 2 张")));
    ASSERT_TRUE(view().comparison());
    EXPECT_EQ(view().comparison()->reference, id(1));
    EXPECT_EQ(view().comparison()->candidates, QList<QString> { id(4) });
    EXPECT_EQ(view().comparison()->members, (QSet<QString> { id(1), id(4) }));
    EXPECT_FALSE(view().comparison()->review);

    desk().setFilter(GalleryStatus::all);
    settle();
    EXPECT_FALSE(suggestions->isVisible());
    desk().setFilter(GalleryStatus::keep);
    desk().setQuery(QStringLiteral("0004"));
    settle();
    EXPECT_FALSE(suggestions->isVisible()); // one of the pair is not listed
}

// The rows stack in their order above the grid, the selection bar among them, at the pane's insets.
TEST_F(GalleryPaneTest, TheRowsStandInOrderAboveTheGrid)
{
    WeddingJob job = handJob(6);
    (*job.plan)[id(5)].comparisonReference = id(4);
    openJob(job);
    desk().setFilter(GalleryStatus::keep);
    desk().setQuery(QStringLiteral("IMG"));
    desk().choices({ id(2) }, ManualChoice::exclude);
    desk().replace(id(1), id(2), QList<QString> { id(1), id(2) });
    view().setBatchNotice(QStringLiteral("已批量保留 2 张"));
    view().setMarked({ id(3) });
    settle();
    const QList<QWidget *> rows { pane()->header(), pane()->batchNotice(), pane()->filterRow(),
        pane()->selectionBar(), pane()->replacementFeedback(), pane()->comparisonSuggestions(), grid() };
    for (qsizetype i = 1; i < rows.size(); ++i) {
        ASSERT_TRUE(rows[i]->isVisible()) << i;
        EXPECT_LE(rows[i - 1]->mapTo(pane(), rows[i - 1]->rect().bottomLeft()).y(),
            rows[i]->mapTo(pane(), QPoint()).y())
            << i;
    }
    EXPECT_EQ(pane()->replacementFeedback()->mapTo(pane(), QPoint()).x(), 22);
    EXPECT_EQ(pane()->replacementFeedback()->width(), pane()->width() - 44);
    EXPECT_EQ(pane()->header()->title()->mapTo(pane(), QPoint()).x(), 22);
}

} // namespace
