/*
 * Follows a rules draft from the desk through the sheet's computation to the counts it shows, and
 * on to applying, cancelling or restoring. An edit goes to the desk; the sheet waits for the draft
 * to rest, then runs the engine on the test's pool, and only the newest draft's result may show.
 * The tests tell runs apart by the count in their rules, as logged by the gated engine, whose
 * first run is the one made on opening. The last test goes through the main window with the
 * installed sheets instead.
 */
#include "RescreenFixture.h"

#include "library/ProjectLibrary.h"
#include "sheets/ChangesSheet.h"
#include "sheets/RescreenResult.h"
#include "sheets/RescreenSheet.h"
#include "sheets/Sheets.h"
#include "shell/ActionButton.h"
#include "shell/FolderOpenDelegate.h"
#include "shell/LinesLabel.h"
#include "shell/MainView.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <algorithm>

namespace {

using Shown = RescreenResult::Shown;

// The texts the panel shows now, sorted.
QStringList shownTexts(const QWidget &panel)
{
    // Visibility is judged relative to the panel, so a part hidden inside it is left out whatever
    // state the window is in. Empty QLabels are skipped. The list is sorted because the order of
    // child widgets says nothing about the layout.
    QStringList texts;
    for (QWidget *part : panel.findChildren<QWidget *>()) {
        if (!part->isVisibleTo(&panel))
            continue;
        if (auto *label = qobject_cast<QLabel *>(part); label && !label->text().isEmpty())
            texts << label->text();
        else if (auto *lines = qobject_cast<LinesLabel *>(part))
            texts << lines->text();
    }
    texts.sort();
    return texts;
}

QStringList sorted(QStringList texts)
{
    texts.sort();
    return texts;
}

// Null when no button bears exactly this text, or when the one that does isn't a push button.
QPushButton *messageButton(QMessageBox &box, const QString &text)
{
    for (QAbstractButton *button : box.buttons()) {
        if (button->text() == text)
            return qobject_cast<QPushButton *>(button);
    }
    return nullptr;
}

class RescreenSheetTest : public RescreenTest {
protected:
    // The sheet over the opened project, shown, computing on the test's pool.
    std::unique_ptr<RescreenSheet> showSheet()
    {
        // This opens the project if nothing has yet, so a test that needs a changed job must call
        // `desk` with its change first.
        auto sheet = std::make_unique<RescreenSheet>(desk(), &pool);
        sheet->show();
        return sheet;
    }
    static bool showsCounts(const RescreenSheet &sheet) { return sheet.result()->shown() == Shown::counts; }
};

TEST_F(RescreenSheetTest, OpeningComputesOnceTheDraftHasRestedThenShowsTheCounts)
{
    const auto sheet = showSheet();
    EXPECT_EQ(sheet->result()->shown(), Shown::computing);
    EXPECT_EQ(shownTexts(*sheet->result()), sorted({ "重筛预览", "正在重算…" }));
    EXPECT_FALSE(sheet->applyButton()->isEnabled());
    // Shorter than the time the sheet lets a draft rest. The event loop runs meanwhile, so a timer
    // that fired too early would be noticed.
    spin(60);
    EXPECT_EQ(engine.started(), 0) << "nothing is computed before the draft has rested";

    ASSERT_TRUE(until([&] { return showsCounts(*sheet); }));
    EXPECT_EQ(engine.counts(), QList<int> { 2 }) << "one run: the job has a stored plan";
    // A draft that meets its quantity and misses no topic: the count row and the change line only.
    EXPECT_EQ(shownTexts(*sheet->result()),
        sorted({ "重筛预览", "保留 2 → 2 张", "待复核 1 张",
            "移出保留 0 张 · 新增保留 0 张 · 人工确认保留 0 张" }));
    EXPECT_TRUE(sheet->applyButton()->isEnabled());
    EXPECT_FALSE(sheet->restoreButton()->isVisibleTo(sheet.get())) << "no saved selection";
    EXPECT_FALSE(sheet->refreshHint()->isVisibleTo(sheet.get())) << "the analysis is current";
}

TEST_F(RescreenSheetTest, CountsShowShortfallsAndTheNotice)
{
    desk([](WeddingJob &job) { job.decisions = { { job.photos[0].path, ManualChoice::keep } }; });
    const auto sheet = showSheet();
    editRules([](Rules &rules) {
        rules.count = 5;
        rules.topicMinimums = std::map<Topic, int> { { Topic::solo, 2 }, { Topic::group, 1 } };
    });
    ASSERT_TRUE(until([&] { return showsCounts(*sheet); }));
    // The engine keeps all four photos for a count of 5, so none is left for review and the target
    // is missed by 5 - 4 = 1. Photos 2 and 3 are the two new ones; photo 0 is the one confirmed by
    // hand. The topic minimums are short by their full 2 and 1, as no photo here counts towards
    // either.
    EXPECT_EQ(shownTexts(*sheet->result()),
        sorted(
            { "重筛预览", "保留 2 → 4 张", "待复核 0 张", "移出保留 0 张 · 新增保留 2 张 · 人工确认保留 1 张",
                "单人还差 2 张 · 多人合影还差 1 张", "离目标差 1 张。可以从「已排除」或「待复核」补选。" }));
}

TEST_F(RescreenSheetTest, QuickEditsComputeOnceForTheLastDraft)
{
    const auto sheet = showSheet();
    ASSERT_TRUE(until([&] { return showsCounts(*sheet); }));
    // The three edits follow each other without the event loop running, so the draft doesn't come
    // to rest between them and only the last, 4, is computed.
    for (const int count : { 1, 3, 4 })
        editRules([count](Rules &rules) { rules.count = count; });
    EXPECT_EQ(sheet->result()->shown(), Shown::computing);
    ASSERT_TRUE(until([&] { return showsCounts(*sheet); }));
    // Leaves time for a surplus run to start before the runs are listed.
    spin(200);
    EXPECT_EQ(engine.counts(), (QList<int> { 2, 4 }));
    EXPECT_EQ(sheet->task().preview()->rules.count, 4);
}

TEST_F(RescreenSheetTest, AnEditDuringAComputationDropsItsResult)
{
    const auto sheet = showSheet();
    ASSERT_TRUE(until([&] { return showsCounts(*sheet); }));
    // The opening run is already through, so the edit to 3 becomes run 2 and the edit to 1 becomes
    // run 3.
    engine.hold();
    editRules([](Rules &rules) { rules.count = 3; });
    // Run 2 must have reached the engine before the next edit; otherwise the two edits would be
    // merged into a single run.
    ASSERT_TRUE(until([&] { return engine.started() == 2; }));
    editRules([](Rules &rules) { rules.count = 1; });
    ASSERT_TRUE(until([&] { return engine.started() == 3; }));

    // Lets run 2 finish while run 3, which has the pool's second thread, stays at the gate. That
    // is the moment at which an outdated result could show.
    engine.release(2);
    ASSERT_TRUE(until([&] { return engine.finished() == 2; }));
    // The engine counts a run as finished before the sheet hears of it, so the event loop has to
    // run on for the result to arrive and be dropped.
    spin(50);
    EXPECT_EQ(sheet->result()->shown(), Shown::computing) << "the older draft's result is dropped";
    EXPECT_FALSE(sheet->task().preview());

    engine.release(3);
    ASSERT_TRUE(until([&] { return showsCounts(*sheet); }));
    EXPECT_EQ(sheet->task().preview()->rules.count, 1);
}

TEST_F(RescreenSheetTest, AComputationStillQueuedWhenSupersededNeverRuns)
{
    // Set before the sheet exists, so that a held run blocks the whole pool and later computations
    // must queue.
    pool.setMaxThreadCount(1);
    const auto sheet = showSheet();
    ASSERT_TRUE(until([&] { return showsCounts(*sheet); }));
    engine.hold();
    editRules([](Rules &rules) { rules.count = 3; });
    ASSERT_TRUE(until([&] { return engine.started() == 2; })); // holds the pool's one thread
    editRules([](Rules &rules) { rules.count = 1; });
    spin(300); // its computation waits in the pool
    editRules([](Rules &rules) { rules.count = 4; });
    spin(300);
    engine.releaseAll();
    ASSERT_TRUE(until([&] { return showsCounts(*sheet); }));
    // The draft with 1 was replaced while still queued and never reached the engine. The one with
    // 3 had already started, so it is in the list although its result isn't shown.
    EXPECT_EQ(engine.counts(), (QList<int> { 2, 3, 4 }));
    EXPECT_EQ(sheet->task().preview()->rules.count, 4);
}

TEST_F(RescreenSheetTest, AFieldChangedAndChangedBackIsComputedAgain)
{
    const auto sheet = showSheet();
    ASSERT_TRUE(until([&] { return showsCounts(*sheet); }));
    editRules([](Rules &rules) { rules.count = 3; });
    editRules([](Rules &rules) { rules.count = 2; });
    // The draft equals the one last computed, but the counts are not brought back from before: a
    // change makes the preview outdated and apply stays disabled until a new run is done.
    EXPECT_EQ(sheet->result()->shown(), Shown::computing);
    EXPECT_FALSE(sheet->applyButton()->isEnabled());
    ASSERT_TRUE(until([&] { return showsCounts(*sheet); }));
    // Both edits came before the event loop ran again, so they cost one run, with the same count
    // of 2 as the opening one.
    EXPECT_EQ(engine.counts(), (QList<int> { 2, 2 }));

    // The same draft assigned again is no change.
    desk().setRules(desk().rules());
    // Checked without running the event loop: assigning equal rules must not even begin a new
    // computation.
    EXPECT_EQ(sheet->result()->shown(), Shown::counts);
}

TEST_F(RescreenSheetTest, UnusableDraftsComputeNothingAndCannotBeApplied)
{
    const auto sheet = showSheet();
    ASSERT_TRUE(until([&] { return showsCounts(*sheet); }));
    struct Row {
        const char *name;
        std::function<void(Rules &)> change;
    };
    // Each row spoils a draft that is otherwise valid, at the nearest bad value: 0 or 100 for
    // limits, 100 for a topic minimum, 0 for a target or cap, and for a range an upper end of 9
    // below a count of 10.
    const QList<Row> rows {
        { "burst limit 0", [](Rules &r) { r.burstLimit = 0; } },
        { "burst limit 100", [](Rules &r) { r.burstLimit = 100; } },
        { "group-portrait limit 0", [](Rules &r) { r.formalGroupLimit = 0; } },
        { "same-angle limit 100", [](Rules &r) { r.sameAngleLimit = 100; } },
        { "minimum 100",
            [](Rules &r) {
                r.topicMinimums = std::map<Topic, int> { { Topic::solo, 100 } };
            } },
        { "target 0", [](Rules &r) { r.count = 0; } },
        { "cap 0",
            [](Rules &r) {
                r.quantity = QuantityMode::cap;
                r.count = 0;
            } },
        { "range upper below count",
            [](Rules &r) {
                r.quantity = QuantityMode::range;
                r.count = 10;
                r.upper = 9;
            } },
    };
    const Rules valid = desk().rules();
    for (const Row &row : rows) {
        // Starts from the valid rules again, so that a row is refused for its own change and not
        // for one left by the row before.
        Rules rules = valid;
        row.change(rules);
        desk().setRules(rules);
        // Long enough for a run to start if the sheet let one through; the single run expected
        // after the loop is the one from opening.
        spin(200);
        EXPECT_EQ(sheet->result()->shown(), Shown::invalid) << row.name;
        EXPECT_EQ(shownTexts(*sheet->result()), sorted({ "重筛预览", "张数设置有效后可预览。" })) << row.name;
        EXPECT_FALSE(sheet->applyButton()->isEnabled()) << row.name;
    }
    EXPECT_EQ(engine.started(), 1) << "no run for an unusable draft";
}

TEST_F(RescreenSheetTest, ApplyingAppliesTheCurrentPreviewAndCancellingDropsTheEdits)
{
    {
        const auto sheet = showSheet();
        ASSERT_TRUE(until([&] { return showsCounts(*sheet); }));
        editRules([](Rules &rules) { rules.count = 3; });
        ASSERT_TRUE(until([&] { return showsCounts(*sheet); }));
        // Copied before the click, so that the comparison doesn't depend on what applying does to
        // the sheet's own preview.
        const RescreenPreview preview = *sheet->task().preview();
        sheet->applyButton()->click();
        EXPECT_FALSE(desk().editingRules());
        EXPECT_EQ(desk().job()->rules.count, 3);
        EXPECT_EQ(desk().job()->plan, preview.plan);
    }

    // Applying has ended the editing, so the rescreen must be opened anew before another sheet can
    // edit a draft.
    desk().openRescreen();
    const auto sheet = showSheet();
    editRules([](Rules &rules) { rules.count = 1; });
    // Escape has to do what the cancel button does: end the editing on the desk as well as close
    // the sheet. The job keeps the 3 applied above, not the 1 from the dropped draft.
    QTest::keyClick(sheet.get(), Qt::Key_Escape);
    EXPECT_FALSE(desk().editingRules());
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(desk().job()->rules.count, 3);

    desk().openRescreen();
    const auto again = showSheet();
    again->cancelButton()->click();
    EXPECT_FALSE(desk().editingRules());
    EXPECT_FALSE(again->isVisible());
}

TEST_F(RescreenSheetTest, RestoreIsOfferedWithASavedSelectionAndAsksFirst)
{
    desk();
    // Saved after the project is stored and before the sheet is built, so that the sheet finds a
    // selection to offer.
    ProjectLibrary::saveBeforeRescreen(job());
    const auto sheet = showSheet();
    ASSERT_TRUE(sheet->restoreButton()->isVisibleTo(sheet.get()));

    // The click returns while the question is still open, so the box can be looked up and answered
    // by the test. Boxes answered earlier may still be children of the sheet, hence the search for
    // the visible one.
    const auto confirm = [&]() -> QMessageBox * {
        sheet->restoreButton()->click();
        for (auto *box : sheet->findChildren<QMessageBox *>(QStringLiteral("rescreen-restore-confirm"))) {
            if (box->isVisible())
                return box;
        }
        return nullptr;
    };
    QMessageBox *box = confirm();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text(), QStringLiteral("恢复到上次重筛前？手动去留、星级和标记会保留。"));
    ASSERT_TRUE(messageButton(*box, QStringLiteral("取消")));
    messageButton(*box, QStringLiteral("取消"))->click();
    // Declining leaves the draft open and restores nothing.
    EXPECT_TRUE(desk().editingRules());

    // A backup of other photos can't be restored: the sheet stays open with the reason.
    WeddingJob other = job();
    // Three photos in the backup against four in the project: the ranges differ, so the restore is
    // refused.
    other.photos.removeLast();
    ProjectLibrary::saveBeforeRescreen(other);
    box = confirm();
    ASSERT_TRUE(box);
    messageButton(*box, QStringLiteral("恢复重筛前结果"))->click();
    EXPECT_TRUE(desk().editingRules());
    EXPECT_EQ(desk().error(), QStringLiteral("原片范围已经变化，无法恢复这份筛选结果。"));

    // A backup with all four photos takes the place of the unfit one, so the same sheet can now
    // restore, which ends the editing.
    ProjectLibrary::saveBeforeRescreen(job());
    box = confirm();
    ASSERT_TRUE(box);
    messageButton(*box, QStringLiteral("恢复重筛前结果"))->click();
    EXPECT_FALSE(desk().editingRules());
}

TEST_F(RescreenSheetTest, TheRefreshNoteShowsWhileOldPhotosWouldBeAnalysedAgain)
{
    // One photo with an outdated topic revision is enough for the note. The change must go in
    // before the project is first stored and opened.
    desk([](WeddingJob &job) { job.photos[1].topicRevision = 0; });
    const auto sheet = showSheet();
    ASSERT_TRUE(desk().canRefreshTechnical());
    EXPECT_TRUE(sheet->refreshHint()->isVisibleTo(sheet.get()));
}

TEST_F(RescreenSheetTest, TheSheetFitsItsWindow)
{
    desk();
    for (const int windowHeight : { 1400, 600 }) {
        QWidget window;
        window.resize(1200, windowHeight);
        window.show();
        auto *sheet = new RescreenSheet(desk(), &pool);
        // Setting a parent alone would reset the window flags and embed the sheet in the window,
        // so they are passed along with the dialog flag.
        sheet->setParent(&window, sheet->windowFlags() | Qt::Dialog);
        sheet->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(sheet->width(), RescreenSheet::sheetWidth);
        const int rules = sheet->rulesArea()->height();
        // The scroll bar's maximum is the height that doesn't fit: 0 means that the whole form is
        // in view.
        const int hidden = sheet->rulesArea()->verticalScrollBar()->maximum();
        EXPECT_LE(rules, RescreenSheet::rulesMaxHeight);
        if (windowHeight == 1400) {
            EXPECT_EQ(hidden, 0) << "the whole form shows";
        } else {
            EXPECT_LE(sheet->height(), windowHeight);
            // In the short window the rules area gives way and scrolls, but keeps a usable height
            // of 160.
            EXPECT_GE(rules, 160);
            EXPECT_GT(hidden, 0) << "the form scrolls";
        }
        // Deleted while its parent still exists, so the window doesn't delete it a second time
        // when it goes out of scope.
        delete sheet;
    }
}

TEST_F(RescreenSheetTest, TheWindowShowsTheRescreenAndChangesSheets)
{
    // The view makes its own desk, so the fixture's isn't opened here; the job has to be stored
    // directly, and edits go through the view's desk.
    store({ job() });
    FolderOpenDelegate folders;
    DeskServices services = probe.services();
    services.propose = engine.function();
    MainView view(folders, services);
    installSheets(view);
    view.show();
    Desk &desk = view.desk();
    desk.navigate(DeskRoute::projectPage(job().id));
    desk.openRescreen();
    // The window puts up the sheet in response to the desk's state, so events are processed before
    // looking for it.
    QCoreApplication::processEvents();
    auto *sheet = view.findChild<RescreenSheet *>();
    ASSERT_TRUE(sheet && sheet->isVisible());
    Rules edited = desk.rules();
    edited.count = 1;
    desk.setRules(edited);
    sheet->cancelButton()->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(desk.editingRules());
    EXPECT_EQ(desk.rules().count, 2) << "the frame puts the job's rules back";

    view.setShowingChanges(true);
    QCoreApplication::processEvents();
    auto *changes = view.findChild<ChangesSheet *>();
    ASSERT_TRUE(changes && changes->isVisible());
    // The button must also reset the view's own state, not just hide the sheet.
    changes->doneButton()->click();
    EXPECT_FALSE(view.showingChanges());
}

} // namespace
