/*
 * Drives the photo comparison sheet by clicking its real buttons, menus and keys, then reads back
 * the labels, the visible parts and the state behind them. Most tests fill a job through the
 * fixture's `open()`, build a sheet on a comparison with `sheet()` and act on it; decisions are
 * checked in the desk's statuses as well as in the action bar. The two panes share one zoom and
 * one pan, each placed about its own person, so several tests change one side and read the other.
 * The last tests use a real dialog or main window, because focus, Escape and window size matter
 * only there.
 */
#include "sheets/PhotoCompareSheet.h"

#include "gallery/ReplacementFeedback.h"
#include "sheets/ComparisonActionBar.h"
#include "sheets/ComparisonPane.h"
#include "sheets/ComparisonPhotoPicker.h"
#include "sheets/ComparisonState.h"
#include "sheets/LargeComparisonPhoto.h"
#include "sheets/PickerGrid.h"
#include "sheets/Sheets.h"
#include "shell/ActionButton.h"
#include "shell/FolderOpenDelegate.h"
#include "shell/LinesLabel.h"
#include "shell/MainView.h"
#include "shell/Menu.h"
#include "shell/MenuButton.h"
#include "workspace/DeskRoute.h"

#include "ComparisonFixture.h"
#include "ScannedShoot.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace {

// The face menu's rows, as they stand when it opens.
QStringList rows(MenuButton &menu)
{
    // Emitting the signal by hand runs whatever is connected to the menu's opening, without a
    // popup that would take over the screen and the input.
    emit menu.rowsMenu().aboutToShow();
    QStringList texts;
    for (QAction *action : menu.rowsMenu().actions())
        texts.append(action->text());
    return texts;
}

// The row counts from 0 in the order the menu shows, which need not be the order of the faces
// stored in the photo. It must exist, since `at()` does not tolerate an index out of range.
void chooseRow(MenuButton &menu, int row)
{
    emit menu.rowsMenu().aboutToShow();
    menu.rowsMenu().actions().at(row)->trigger();
}

// Which decisions the bar shows, by their texts.
QStringList decisions(const ComparisonActionBar &bar)
{
    // The texts come in the order of this list, and the expected lists in the tests depend on it.
    // `isVisibleTo(&bar)` asks whether the button would show if the bar did, so the answer does
    // not depend on the sheet being on screen.
    QStringList shown;
    for (ActionButton *button : { bar.onlyLeftButton(), bar.onlyRightButton(), bar.bothButton(),
             bar.keepRightButton(), bar.swapButton() })
        if (button->isVisibleTo(&bar))
            shown.append(button->text());
    return shown;
}

using PhotoCompareSheetTest = CompareSheetTest;

// Each block builds its own sheet on the same job: a locked comparison, a review, a pair of
// similar photos, and two comparisons that start without a candidate.
TEST_F(PhotoCompareSheetTest, TheHeaderFollowsTheKindOfComparisonAndItsState)
{
    open();
    {
        SCOPED_TRACE("locked comparison");
        PhotoCompareSheet &compare = sheet(comparisonOf(1, { 2, 4 }));
        EXPECT_EQ(compare.size(), QSize(1060, 650));
        EXPECT_EQ(compare.titleLabel()->text(), "锁定对比");
        EXPECT_EQ(compare.countLabel()->text(), "对比中 3 张");
        EXPECT_FALSE(compare.summaryLabel()->isVisibleTo(&compare));
        EXPECT_TRUE(compare.addButton()->isVisibleTo(&compare));
        EXPECT_EQ(compare.loupeButton()->text(), "放大镜");
        EXPECT_EQ(compare.loupeButton()->toolTip(), "放大镜（L）");
        EXPECT_EQ(compare.zoomButton()->text(), "同步放大");
        EXPECT_EQ(compare.zoomButton()->toolTip(), "缩放（Z）");
        EXPECT_EQ(compare.leftPane()->title(), "锁定参考");
        EXPECT_EQ(compare.rightPane()->title(), "对比候选");

        // The main person of photo 1: no priority people, so the tallest subject, the leftmost of two.
        ASSERT_TRUE(compare.mainPersonButton()->isVisibleTo(&compare));
        EXPECT_EQ(compare.mainPersonButton()->toolTip(), "同步放大主体面部，可在照片下方另选人物");
        compare.mainPersonButton()->click();
        // The anchor names both the photo and the face. The face at 0.2 is the left one of the two
        // equally tall people.
        EXPECT_EQ(compare.state().faceAnchor(), (PriorityFaceReference { id(1), faceAt(0.2) }));
        EXPECT_EQ(compare.zoomButton()->text(), "适应窗口");
        // The same button goes both ways: while zoomed it offers the fit and returns the scale to
        // 1, and at fit its text offers the zoom again.
        compare.zoomButton()->click();
        EXPECT_EQ(compare.state().scale(), 1.0);
        EXPECT_EQ(compare.zoomButton()->text(), "同步放大");
        compare.loupeButton()->click();
        EXPECT_TRUE(compare.state().loupe());
        EXPECT_EQ(compare.loupeButton()->text(), "关闭放大镜");

        compare.addButton()->click();
        EXPECT_TRUE(compare.state().picking());
        // Picking takes the place of comparing: the add button, the right pane and the action bar
        // all give way to the picker.
        EXPECT_FALSE(compare.addButton()->isVisibleTo(&compare));
        EXPECT_TRUE(compare.picker()->isVisibleTo(&compare));
        EXPECT_FALSE(compare.rightPane()->isVisibleTo(&compare));
        EXPECT_FALSE(compare.actionBar()->isVisibleTo(&compare));
        compare.closeButton()->click();
        EXPECT_EQ(closed, 1);
    }
    {
        SCOPED_TRACE("review");
        // A review without a candidate does not open the picker by itself, unlike the plain
        // comparison further down; it shows a placeholder button instead.
        PhotoCompareSheet &compare = sheet(comparisonOf(3, {}, evidence(std::nullopt)));
        EXPECT_EQ(compare.titleLabel()->text(), "逐张复核");
        EXPECT_EQ(compare.leftPane()->title(), "待判断照片");
        EXPECT_FALSE(compare.mainPersonButton()->isVisibleTo(&compare)) << "photo 3 shows nobody";
        EXPECT_EQ(compare.placeholderButton()->text(), "未找到可靠邻帧，手动添加照片");
        EXPECT_TRUE(compare.placeholderButton()->isVisibleTo(&compare));
        EXPECT_FALSE(compare.actionBar()->isVisibleTo(&compare));
    }
    {
        SCOPED_TRACE("similar pair");
        PhotoCompareSheet &compare = sheet(
            comparisonOf(1, { 4 }), RetainedPairNavigation { 0, 3, QStringLiteral("已检查 8 张"), {} });
        EXPECT_EQ(compare.titleLabel()->text(), "检查已留相似画面");
        // The navigation's own text stands in the summary, and the count of photos and the add
        // button are hidden: the pair is given, not collected.
        EXPECT_EQ(compare.summaryLabel()->text(), "已检查 8 张");
        EXPECT_FALSE(compare.countLabel()->isVisibleTo(&compare));
        EXPECT_FALSE(compare.addButton()->isVisibleTo(&compare));
        EXPECT_EQ(compare.leftPane()->title(), "左张");
        EXPECT_EQ(compare.rightPane()->title(), "右张");
        EXPECT_FALSE(compare.actionBar()->previousButton()->isVisibleTo(&compare));
    }
    {
        SCOPED_TRACE("nothing to compare yet");
        PhotoCompareSheet &compare = sheet(comparisonOf(1, {}));
        EXPECT_TRUE(compare.state().picking());
        EXPECT_TRUE(compare.picker()->isVisibleTo(&compare));
        // The picker offers every readable photo but the comparison's own; adding closes it.
        EXPECT_EQ(compare.picker()->available(), ids({ 2, 3, 4 }));
        // The ticks are given as 4 then 2, but the candidates come out as 2, 4, so the order of
        // ticking does not decide. The first of them, 2, becomes the one on show.
        compare.picker()->cells().tick({ id(4), id(2) });
        compare.picker()->addButton()->click();
        // The picker is gone once it closes, so `picker()` has to be asked again after each
        // opening and not kept in a variable.
        EXPECT_FALSE(compare.picker());
        EXPECT_EQ(compare.state().comparison().candidates, ids({ 2, 4 }));
        EXPECT_EQ(compare.state().candidate(), id(2));
        EXPECT_EQ(compare.countLabel()->text(), "对比中 3 张");
        EXPECT_TRUE(compare.rightPane()->isVisibleTo(&compare));
        compare.addButton()->click();
        // Photo 1 is the reference and 2 and 4 are candidates now, which leaves only 3 to offer.
        EXPECT_EQ(compare.picker()->available(), ids({ 3 }));
        compare.picker()->cancelButton()->click();
        EXPECT_FALSE(compare.state().picking());
        EXPECT_EQ(compare.state().candidate(), id(2));
    }
    {
        SCOPED_TRACE("picking left without adding");
        PhotoCompareSheet &compare = sheet(comparisonOf(1, {}));
        compare.escape();
        EXPECT_FALSE(compare.state().picking());
        // The first block closed its sheet and counted 1, so this 0 also needs the count to start
        // again with a new sheet.
        EXPECT_EQ(closed, 0) << "Escape only leaves picking";
        EXPECT_EQ(compare.placeholderButton()->text(), "选择对比照片");
        EXPECT_TRUE(compare.placeholderButton()->isVisibleTo(&compare));
        compare.placeholderButton()->click();
        EXPECT_TRUE(compare.state().picking());
    }
}

// Rows are numbered by where people stand, while the anchor must hold the stored face. The faces
// are therefore stored right to left here, so that mixing up the two orders would fail.
TEST_F(PhotoCompareSheetTest, PanesNumberPeopleFromTheLeftAndFocusOnAPress)
{
    open([](WeddingJob &job) {
        job.photos[0].faces = { faceAt(0.7), faceAt(0.2) };
        // Only the person at 0.7 gets an eye value. That tells the rows apart: the person at 0.2
        // is first and reads as unclear, the one at 0.7 is second and reads as open.
        job.photos[0].faces[0].eyeOpenness = 0.3;
    });
    PhotoCompareSheet &compare = sheet(comparisonOf(1, { 2 }));
    ComparisonPane &left = *compare.leftPane();
    ComparisonPane &right = *compare.rightPane();
    EXPECT_EQ(rows(*left.faceMenu()), (QStringList { "从左第 1 人 · 看不清", "从左第 2 人 · 可见睁眼" }));
    EXPECT_EQ(left.faceMenu()->text(), "逐人查看（2 人）");
    EXPECT_EQ(right.faceMenu()->text(), "逐人查看（2 人）");
    EXPECT_TRUE(right.focused());
    EXPECT_EQ(right.accessibleName(), "对比候选，键盘焦点");
    EXPECT_EQ(left.accessibleName(), "锁定参考");

    // The person at 0.7 is the second from the left; the candidate's face at 0.61 sits where it does.
    chooseRow(*left.faceMenu(), 1);
    // Row 1 leads to the stored face 0, which shows that the row is translated and not used as an
    // index into the photo's own list.
    EXPECT_EQ(compare.state().faceAnchor(), (PriorityFaceReference { id(1), photo(1).faces[0] }));
    EXPECT_EQ(left.faceMenu()->text(), "从左第 2 人 · 可见睁眼");
    EXPECT_EQ(right.faceMenu()->text(), "从左第 2 人 · 看不清");
    // A face from `faceAt` is 0.1 wide and 0.15 high, so its middle is at 0.7 + 0.05 = 0.75.
    EXPECT_DOUBLE_EQ(left.faces().centre.x(), 0.75);
    // A face's y is measured from the bottom of the picture and a centre's from the top: 1 - 0.4 -
    // 0.075 = 0.525.
    EXPECT_DOUBLE_EQ(left.faces().centre.y(), 1 - 0.4 - 0.075);

    // This press lands on the pane itself, the later one on the picture inside the other pane.
    // Both must move the focus, and the accessible name follows it.
    QTest::mouseClick(&left, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_FALSE(compare.state().focusRight());
    EXPECT_TRUE(left.focused());
    EXPECT_EQ(left.accessibleName(), "锁定参考，键盘焦点");
    EXPECT_EQ(right.accessibleName(), "对比候选");
    QTest::mouseClick(right.view(), Qt::LeftButton, {}, QPoint(30, 60));
    EXPECT_TRUE(compare.state().focusRight());
}

TEST_F(PhotoCompareSheetTest, ACandidateFaceOverridesTheMatchWithoutAChangeOfZoom)
{
    // The reference's person is centred at (0.3, 0.4); the candidate shows a person centred at (0.6, 0.5)
    // and another at the far left, neither where the reference's person is.
    open([](WeddingJob &job) {
        Face left = faceAt(0.25);
        // With the height of 0.15 this puts the middle at 1 - 0.525 - 0.075 = 0.4 from the top.
        // The 0.425 below gives 0.5 in the same way.
        left.y = 0.525;
        Face right = faceAt(0.55);
        right.y = 0.425;
        job.photos[0].faces = { left };
        // The person at 0.55 is stored first but is second from the left, so its row is 1.
        job.photos[1].faces = { right, faceAt(0.0) };
    });
    PhotoCompareSheet &compare = sheet(comparisonOf(1, { 2 }));
    ComparisonPane &left = *compare.leftPane();
    ComparisonPane &right = *compare.rightPane();
    chooseRow(*left.faceMenu(), 0);
    const double zoom = compare.state().scale();
    // The zoom makes the anchored face fill 0.56 of the height: 0.56 / 0.15 is about 3.73.
    EXPECT_DOUBLE_EQ(zoom, 0.56 / 0.15);
    // No candidate face is close enough to the reference's, so none is guessed. The menu asks for
    // a choice and the pane stays centred on the middle of its picture.
    EXPECT_EQ(right.faceMenu()->text(), "请选择对应人物");
    EXPECT_FALSE(right.faces().focus);
    EXPECT_EQ(right.faces().centre, QPointF(0.5, 0.5));

    // The pan is moved off the middle first; otherwise the reset to (0.5, 0.5) checked below would
    // pass without anything having happened.
    compare.state().setCenter(QPointF(0.45, 0.52));
    chooseRow(*right.faceMenu(), 1);
    // The index counts from the left, as the rows do; the same face is number 0 in the photo's
    // stored list.
    EXPECT_EQ(compare.state().candidateFaceIndex(), 1);
    EXPECT_DOUBLE_EQ(compare.state().scale(), zoom);
    EXPECT_EQ(compare.state().center(), QPointF(0.5, 0.5));
    // Choosing on the candidate's side leaves the anchor on the reference's person. Only the match
    // is overridden.
    EXPECT_EQ(compare.state().faceAnchor(), (PriorityFaceReference { id(1), left.faces().ordered[0] }));
    EXPECT_EQ(right.faceMenu()->text(), "从左第 2 人 · 看不清");
    // Each pane's pan is relative to its own person.
    EXPECT_NEAR(left.faces().centre.x(), 0.3, 1e-12);
    EXPECT_NEAR(left.faces().centre.y(), 0.4, 1e-12);
    EXPECT_NEAR(right.faces().centre.x(), 0.6, 1e-12);
    EXPECT_NEAR(right.faces().centre.y(), 0.5, 1e-12);
    EXPECT_FALSE(left.faces().fixedAtFit || right.faces().fixedAtFit);

    // Both pictures are placed about their own person, and a pan of one moves the other by as much.
    auto &leftView = *qobject_cast<LargeComparisonPhoto *>(left.view());
    auto &rightView = *qobject_cast<LargeComparisonPhoto *>(right.view());
    EXPECT_NEAR(leftView.link().centre().x(), 0.3, 1e-12);
    EXPECT_NEAR(rightView.link().centre().x(), 0.6, 1e-12);
    // The left centre goes from (0.3, 0.4) to (0.35, 0.45), a step of 0.05 on each axis. The right
    // one takes the same step from (0.6, 0.5) and ends at (0.65, 0.55).
    leftView.link().setCentre(QPointF(0.35, 0.45));
    EXPECT_NEAR(rightView.link().centre().x(), 0.65, 1e-12);
    EXPECT_NEAR(rightView.link().centre().y(), 0.55, 1e-12);
    EXPECT_DOUBLE_EQ(rightView.link().scale(), zoom);
}

// A review that names a face opens already zoomed on it. A candidate where that person is not
// found must not be enlarged at some unrelated spot, so it alone is held at fit.
TEST_F(PhotoCompareSheetTest, AReviewCandidateWithoutTheEyeFacesPersonStaysAtFit)
{
    // The candidate's only face is at the far left, well away from the evidence's face at 0.6, so
    // the two do not match.
    open([](WeddingJob &job) { job.photos[1].faces = { faceAt(0.0) }; });
    PhotoCompareSheet &compare = sheet(comparisonOf(1, { 2, 3 }, evidence(faceAt(0.6))));
    EXPECT_DOUBLE_EQ(compare.state().scale(), 0.56 / 0.15);
    EXPECT_FALSE(compare.leftPane()->faces().fixedAtFit);
    EXPECT_EQ(compare.leftPane()->faces().focus, faceAt(0.6));
    EXPECT_TRUE(compare.rightPane()->faces().fixedAtFit);
    EXPECT_EQ(compare.rightPane()->faceMenu()->text(), "请选择对应人物");
    const auto view = [](ComparisonPane *pane) { return qobject_cast<LargeComparisonPhoto *>(pane->view()); };
    // The shared scale is about 3.73 for both panes. Only the candidate's link reports 1 in its
    // place, so the zoom is there as soon as a person is chosen.
    EXPECT_DOUBLE_EQ(view(compare.leftPane())->link().scale(), 0.56 / 0.15);
    EXPECT_DOUBLE_EQ(view(compare.rightPane())->link().scale(), 1) << "the candidate stays at fit";
    EXPECT_EQ(view(compare.rightPane())->content().title, "对比候选");
    EXPECT_EQ(view(compare.rightPane())->content().status, GalleryStatus::exclude);

    // Choosing its person there zooms it with the reference.
    chooseRow(*compare.rightPane()->faceMenu(), 0);
    // The choice releases the pane from fit, and it takes up the scale the reference already had.
    EXPECT_FALSE(compare.rightPane()->faces().fixedAtFit);
    EXPECT_DOUBLE_EQ(view(compare.rightPane())->link().scale(), 0.56 / 0.15);

    // A candidate without faces says so while a person is anchored.
    compare.state().move(1);
    // Photo 3 shows nobody, so there is no one to list: the menu gives way to a note, which stays
    // only as long as an anchor is set.
    EXPECT_FALSE(compare.rightPane()->faceMenu()->isVisibleTo(compare.rightPane()));
    EXPECT_TRUE(compare.rightPane()->noFaces()->isVisibleTo(compare.rightPane()));
    compare.zoomButton()->click(); // back to fit: nothing anchored
    EXPECT_FALSE(compare.rightPane()->noFaces()->isVisibleTo(compare.rightPane()));
}

TEST_F(PhotoCompareSheetTest, TheCaptionComparesTimesAndEyesOfTwoKnownPhotos)
{
    // Photos 4 and 3 lose their capture times; 1 and 2 keep theirs, five seconds apart. The cases
    // can then cover a range, a single time and no time at all.
    open([](WeddingJob &job) {
        job.photos[3].captured.reset();
        job.photos[2].captured.reset();
    });
    const QString eyes = QStringLiteral("2 位主要人物中 0 位可见睁眼，2 位看不清");
    // The part about unclear eyes is left out when nobody is unclear, as with a photo without
    // people.
    const QString nobody = QStringLiteral("0 位主要人物中 0 位可见睁眼");
    struct Case {
        const char *name;
        PhotoComparison comparison;
        // Without a value the caption has to be hidden, not merely empty.
        std::optional<QString> caption;
    };
    const QList<Case> cases {
        { "both timed", comparisonOf(1, { 2 }), "00:00:00–00:00:05 · 左 " + eyes + " · 右 " + eyes },
        { "one timed", comparisonOf(1, { 3 }), "00:00:00 · 左 " + eyes + " · 右 " + nobody },
        { "neither timed", comparisonOf(3, { 4 }), "时间未知 · 左 " + nobody + " · 右 " + nobody },
        { "picking", comparisonOf(1, {}), std::nullopt },
        { "candidate unknown",
            [] {
                // The candidate's name is in the comparison but not in the job, so one side has
                // nothing to describe and the whole caption is dropped.
                PhotoComparison unknown(id(1));
                unknown.append({ QStringLiteral("IMG_0009.JPG") });
                return unknown;
            }(),
            std::nullopt },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PhotoCompareSheet &compare = sheet(c.comparison);
        EXPECT_EQ(compare.captionLabel()->isVisibleTo(&compare), c.caption.has_value());
        if (c.caption) {
            EXPECT_EQ(compare.captionLabel()->text(), *c.caption);
        }
    }

    // A photo the controller does not hold leaves its side empty; the rest still shows.
    PhotoComparison unknownReference(QStringLiteral("IMG_0009.JPG"));
    // The roles are reversed here: the reference is the unknown photo, and the candidate is one
    // the job holds.
    unknownReference.append({ id(1) });
    PhotoCompareSheet &compare = sheet(unknownReference);
    EXPECT_FALSE(compare.leftPane()->isVisibleTo(&compare));
    EXPECT_TRUE(compare.rightPane()->isVisibleTo(&compare));
    EXPECT_TRUE(compare.actionBar()->isVisibleTo(&compare));
    EXPECT_EQ(compare.actionBar()->swapButton()->text(), "替换 · 保留左张");
    // Every decision on that pair would be refused, so none is offered.
    EXPECT_FALSE(compare.actionBar()->swapButton()->isVisibleTo(&compare));
    EXPECT_FALSE(compare.actionBar()->bothButton()->isVisibleTo(&compare));
}

// Photos 1 and 4 start as kept, 2 and 3 as excluded. The buttons depend on how many of the two are
// kept, and they must change with each decision without the sheet being reopened.
TEST_F(PhotoCompareSheetTest, TheDecisionsFollowTheKeptStatesAtOnce)
{
    open();
    struct Case {
        const char *name;
        PhotoComparison comparison;
        QStringList shown;
    };
    // Keeping only one side is offered when both are kept. With one kept, the swap names the side
    // that would be kept next, as in 1 against 2: "保留右张". With neither kept there is nothing to
    // swap, so keeping the right one takes its place.
    const QList<Case> cases {
        { "both kept", comparisonOf(1, { 4 }), { "只留左张", "只留右张", "两张都留" } },
        { "reference kept", comparisonOf(1, { 2 }), { "两张都留", "替换 · 保留右张" } },
        { "candidate kept", comparisonOf(2, { 1 }), { "两张都留", "替换 · 保留左张" } },
        { "neither kept", comparisonOf(2, { 3 }), { "两张都留", "保留右张" } },
        { "no candidate", comparisonOf(2, {}, evidence(std::nullopt)), {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PhotoCompareSheet &compare = sheet(c.comparison);
        compare.state().setPicking(false);
        EXPECT_EQ(decisions(*compare.actionBar()), c.shown);
    }

    PhotoCompareSheet &compare = sheet(comparisonOf(1, { 2, 3 }));
    ComparisonActionBar &bar = *compare.actionBar();
    EXPECT_EQ(bar.counter()->text(), "1 / 2");
    // The steps stop at either end of the candidates and do not wrap around.
    EXPECT_FALSE(bar.previousButton()->isEnabled());
    EXPECT_TRUE(bar.nextButton()->isEnabled());
    EXPECT_EQ(bar.swapButton()->toolTip(), "交换这两张的保留状态（Shift+↩）");
    EXPECT_TRUE(bar.swapButton()->prominent());
    EXPECT_FALSE(compare.notice()->isVisibleTo(&compare));

    bar.bothButton()->click();
    // Photo 1 was kept already, so the decision shows in photo 2 changing from excluded to kept.
    EXPECT_EQ(desk().statusByID.value(id(2)), GalleryStatus::keep);
    EXPECT_EQ(decisions(bar), (QStringList { "只留左张", "只留右张", "两张都留" }));
    ASSERT_TRUE(compare.notice()->isVisibleTo(&compare));
    // The number counts the kept photos of the whole comparison: 1 and 2, while 3 is still
    // excluded.
    EXPECT_EQ(compare.notice()->message(), "两张都留 · 当前对比已留 2 张");

    compare.notice()->undoButton()->click();
    // Undo brings back photo 2's earlier status, and the bar returns to the choices for a single
    // kept photo.
    EXPECT_EQ(desk().statusByID.value(id(2)), GalleryStatus::exclude);
    EXPECT_EQ(decisions(bar), (QStringList { "两张都留", "替换 · 保留右张" }));

    bar.nextButton()->click();
    EXPECT_EQ(compare.state().candidate(), id(3));
    EXPECT_EQ(bar.counter()->text(), "2 / 2");
    EXPECT_TRUE(bar.previousButton()->isEnabled());
    EXPECT_FALSE(bar.nextButton()->isEnabled());
    bar.swapButton()->click();
    // The swap exchanges the two statuses: 1 goes from kept to excluded and 3 the other way. The
    // button now names the left side, and a second press exchanges them back.
    EXPECT_EQ(desk().statusByID.value(id(1)), GalleryStatus::exclude);
    EXPECT_EQ(desk().statusByID.value(id(3)), GalleryStatus::keep);
    EXPECT_EQ(decisions(bar), (QStringList { "两张都留", "替换 · 保留左张" }));

    bar.swapButton()->click();
    EXPECT_EQ(desk().statusByID.value(id(1)), GalleryStatus::keep);
    EXPECT_EQ(desk().statusByID.value(id(3)), GalleryStatus::exclude);
}

// Runs on the faces and eyes stored for a portrait and a copy of it with closed eyes, not on faces
// made up by the fixture.
TEST_F(PhotoCompareSheetTest, ThePortraitAndItsClosedEyedCopyTellTheirEyesApart)
{
    const Shoot::Scanned &shoot = Shoot::portraits();
    store({ shoot.job });
    // This job needs its own desk in place of the fixture's. It is declared before the sheet, so
    // it is destroyed after it.
    Desk desk(probe.services());
    desk.navigate(DeskRoute::projectPage(shoot.job.id));
    PhotoComparison comparison(Shoot::openEyes);
    comparison.append({ Shoot::closedEyes });
    PhotoCompareSheet compare(desk, comparison, std::nullopt, cache(), {});
    compare.show();
    EXPECT_EQ(compare.captionLabel()->text(),
        "时间未知 · 左 1 位主要人物中 1 位可见睁眼 · 右 1 位主要人物中 0 位可见睁眼");

    ASSERT_TRUE(compare.mainPersonButton()->isVisibleTo(&compare));
    compare.mainPersonButton()->click();
    EXPECT_EQ(compare.leftPane()->faceMenu()->text(), "从左第 1 人 · 可见睁眼");
    EXPECT_EQ(compare.rightPane()->faceMenu()->text(), "从左第 1 人 · 疑似闭眼")
        << "the same person, found by place in the copy";
    // The exact zoom depends on the height of the face found in the portrait, so only a lower
    // bound is checked.
    EXPECT_GT(compare.state().scale(), 2.0);
}

// Escape pressed in the picker, as the active window receives it (its shortcuts first, then the sheet's
// keys), closes the picker and leaves the sheet open, wherever the picker holds the focus; the next one
// closes the sheet.
TEST_F(PhotoCompareSheetTest, EscapeClosesExceptWhilePicking)
{
    open();
    QDialog *dialog = comparisonDialog(desk(), comparisonOf(1, { 2 }), cache());
    dialog->show();
    dialog->activateWindow();
    // The focus widget and the shortcuts belong to the active window, so nothing below holds
    // before the dialog is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    EXPECT_EQ(dialog->objectName(), "sheet-comparison");
    EXPECT_EQ(dialog->size(), PhotoCompareSheet::sheetSize);
    auto *compare = dialog->findChild<PhotoCompareSheet *>();
    ASSERT_TRUE(compare);

    // Each place is a function and not a pointer to a widget, because every pass opens a new
    // picker with new children.
    const struct {
        const char *focus;
        QWidget *(*of)(ComparisonPhotoPicker &);
    } places[] = {
        { "the search field",
            [](ComparisonPhotoPicker &picker) -> QWidget * { return picker.searchField(); } },
        { "the grid", [](ComparisonPhotoPicker &picker) -> QWidget * { return picker.grid(); } },
        { "a button", [](ComparisonPhotoPicker &picker) -> QWidget * { return picker.selectAllButton(); } },
    };
    for (const auto &place : places) {
        SCOPED_TRACE(place.focus);
        compare->addButton()->click();
        ASSERT_TRUE(compare->picker());
        // Events queued by the opening have to run first, or they could still move the focus after
        // the test has set it.
        QCoreApplication::processEvents();
        EXPECT_TRUE(dialog->isActiveWindow()) << "the picker leaves the sheet its keys";
        QWidget *focus = place.of(*compare->picker());
        focus->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), focus);
        // The key goes to the window and not straight to the widget, so it takes the same path as
        // a real key press, shortcuts included.
        QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
        EXPECT_FALSE(compare->state().picking());
        EXPECT_FALSE(compare->picker());
        EXPECT_TRUE(dialog->isVisible());
        // Running the event loop by hand does not carry out `deleteLater()`. This does, so no old
        // picker is left when the next pass opens one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // With no picker open the same key reaches the dialog, which is rejected and hidden. The
    // object itself survives that, so the test can read its result and then deletes it.
    QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    delete dialog;
}

// Each time the picker opens, its search field has the keyboard focus: what the photographer types
// first is a search, not one of the comparison's keys ("y" would close it).
TEST_F(PhotoCompareSheetTest, ThePickersSearchFieldTakesTheFocusEachTimeItOpens)
{
    open();
    QDialog *dialog = comparisonDialog(desk(), comparisonOf(1, {}), cache());
    dialog->show();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    auto *compare = dialog->findChild<PhotoCompareSheet *>();
    ASSERT_TRUE(compare);
    // How a pass ends prepares the next one: the first cancels, the second adds photo 2, and the
    // third opens the picker after that addition.
    for (const char *opening : { "as the sheet opens", "after a cancel", "after adding" }) {
        SCOPED_TRACE(opening);
        // A comparison without candidates opens the picker by itself, so the first pass must not
        // press the button.
        if (!compare->picker())
            compare->addButton()->click();
        ASSERT_TRUE(compare->picker());
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), compare->picker()->searchField());
        QTest::keyClick(dialog->windowHandle(), 'y');
        QTest::keyClick(dialog->windowHandle(), 'I', Qt::ShiftModifier);
        // Both letters have to arrive, the second with its capital. A key taken by the sheet would
        // be missing here or would have closed the dialog.
        EXPECT_EQ(compare->picker()->searchField()->text(), QStringLiteral("yI"));
        EXPECT_TRUE(dialog->isVisible());
        // The comparison goes through a string view to compare the text; two plain `char` pointers
        // would compare their addresses.
        if (std::string_view(opening) == "after a cancel") {
            compare->picker()->cells().tick({ id(2) });
            compare->picker()->addButton()->click();
        } else {
            compare->picker()->cancelButton()->click();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    delete dialog;
}

// Goes through the main window: setting its comparison opens the sheet, and closing the sheet has
// to clear the comparison again.
TEST_F(PhotoCompareSheetTest, TheWindowOpensTheComparisonAndClosingClearsIt)
{
    WeddingJob job = reviewJob({ 0, 5 });
    job.decisions = { { id(1), ManualChoice::keep } };
    store({ job });
    FolderOpenDelegate folders;
    MainView view(folders, probe.services());
    installSheets(view);
    view.show();
    view.desk().navigate(DeskRoute::projectPage(job.id));
    ASSERT_TRUE(view.desk().job());

    // The second pass also shows that the same comparison can be opened again after it was closed.
    for (const bool byKey : { false, true }) {
        SCOPED_TRACE(byKey ? "Escape" : "关闭");
        view.setComparison(comparisonOf(1, { 2 }));
        QCoreApplication::processEvents();
        auto *compare = view.findChild<PhotoCompareSheet *>();
        ASSERT_TRUE(compare && compare->isVisible());
        EXPECT_EQ(compare->countLabel()->text(), "对比中 2 张");
        // Its full size over a window with room for it; within a smaller one, 24 in from its edges.
        view.resize(1200, 820);
        QCoreApplication::processEvents();
        EXPECT_EQ(compare->window()->size(), QSize(1060, 650));
        view.resize(980, 690);
        QCoreApplication::processEvents();
        // 24 on each side takes 48 from both lengths: 980 - 48 = 932 and 690 - 48 = 642. At 1200
        // by 820 there would be 1152 by 772, more than the full size needs.
        EXPECT_EQ(compare->window()->size(), QSize(932, 642));
        if (byKey)
            QTest::keyClick(compare->window(), Qt::Key_Escape);
        else
            compare->closeButton()->click();
        EXPECT_FALSE(view.comparison());
        // The deferred deletion is carried out first, so the next check proves the sheet is
        // destroyed and not just hidden. The second pass then cannot find the old one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(view.findChild<PhotoCompareSheet *>());
    }
}

} // namespace
