#include "HttpStub.h"
#include "ReviewJobs.h"
#include "ShellFixture.h"

#include "model/UserSettings.h"
#include "shell/ActionButton.h"
#include "shell/FeedbackSheet.h"
#include "shell/FolderOpenDelegate.h"
#include "shell/LinesLabel.h"
#include "shell/MainView.h"
#include "shell/SheetBinding.h"
#include "shell/SheetHost.h"
#include "shell/WorkArea.h"
#include "workspace/Desk.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

class SheetHostTest : public ShellTest {
protected:
    // The window with a project of four photos open; the update server as given (none by default). The
    // check's deadline is short for the tests that wait it out; one that needs an answer gives a long one,
    // since the stub answers from this busy event loop.
    void open(const QString &serverBase = QString(), std::chrono::milliseconds deadline = 300ms)
    {
        // The temporary settings object writes its value to the file when it is destroyed at the
        // end of this statement, so the address is in place before the window is built below.
        QSettings(userSettingsFile(), QSettings::IniFormat)
            .setValue(QStringLiteral("BuildSettings/serverBaseURL"), serverBase);
        view = std::make_unique<MainView>(folders, probe.services());
        // The deadline has to be set before the window is shown, because showing the work area is
        // what starts a check.
        host().setUpdateDeadline(deadline);
        WeddingJob job = reviewJob({ 0, 5, 10, 15 });
        // Index 2 is the photo the tests call id(3), as ids count from 1. It is the unreadable one
        // that the zoom has to skip.
        job.photos[2].error = QStringLiteral("无法读取");
        view->desk().load(job, true);
        view->desk().setFilter(GalleryStatus::all);
        view->resize(1200, 820);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    SheetHost &host() const { return view->workArea().sheetHost(); }
    // The dialog open now for the binding at `index` of the host's table.
    QDialog *sheet(int index) const { return host().bindings().value(index)->dialog(); }

    static Photo photo(const QString &path)
    {
        Photo photo;
        photo.path = path;
        return photo;
    }

    // Declared before the window so that it is destroyed after it: the window is given this
    // delegate when it is built.
    FolderOpenDelegate folders;
    std::unique_ptr<MainView> view;
};

TEST_F(SheetHostTest, EachValueOpensItsSheetAndClosingItClearsTheValue)
{
    open();
    MainView &v = *view;
    Desk &desk = v.desk();
    // The rows stand in the order of the host's bindings, since the loop uses one index for both.
    // Other tests rely on the same order: 0 is the rescreen sheet, 1 the fill request, 4 the
    // feedback form, 5 the update sheet, 7 the topic editor and 10 the zoom.
    const struct {
        const char *name;
        std::function<void()> set;
        std::function<bool()> isSet;
    } cases[] = {
        { "sheet-rescreen", [&] { desk.setEditingRules(true); }, [&] { return desk.editingRules(); } },
        { "sheet-fill", [&] { v.setFillRequest(FillRequest { .count = 12 }); },
            [&] { return bool(v.fillRequest()); } },
        { "sheet-timeline", [&] { v.setShowingTimeline(true); }, [&] { return v.showingTimeline(); } },
        { "sheet-changes", [&] { v.setShowingChanges(true); }, [&] { return v.showingChanges(); } },
        { "feedback-sheet", [&] { v.setShowingFeedback(true); }, [&] { return v.showingFeedback(); } },
        { "update-sheet", [&] { v.setShowingUpdateSheet(true); }, [&] { return v.showingUpdateSheet(); } },
        { "sheet-rename", [&] { v.setRenamingPhoto(photo(id(1))); },
            [&] { return bool(v.renamingPhoto()); } },
        { "sheet-topicEditor", [&] { v.setTopicEdit(TagSession { .ids = { id(1) } }); },
            [&] { return bool(v.topicEdit()); } },
        { "sheet-retainedCheck", [&] { v.setRetainedCheck(RetainedCheckRequest {}); },
            [&] { return bool(v.retainedCheck()); } },
        { "sheet-comparison", [&] { v.setComparison(PhotoComparison {}); },
            [&] { return bool(v.comparison()); } },
        { "sheet-zoom", [&] { v.setZoomPhoto(photo(id(2))); }, [&] { return bool(v.zoomPhoto()); } },
    };
    // Stops the test when a binding is added or removed without its row, before the indices can
    // drift apart.
    ASSERT_EQ(host().bindings().size(), int(std::size(cases)));
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const auto &c = cases[i];
        c.set();
        // The dialog is fetched straight after the value is set, with no event loop run in
        // between, so opening has to happen within the setter.
        QDialog *dialog = sheet(i);
        ASSERT_TRUE(dialog) << c.name;
        EXPECT_EQ(dialog->objectName(), QString::fromUtf8(c.name));
        EXPECT_TRUE(dialog->isVisible()) << c.name;
        EXPECT_EQ(dialog->parentWidget(), view.get()) << c.name;
        // Rejecting is the path a user's closing takes. Both the value and the binding's dialog
        // must be gone by the time it returns.
        dialog->reject();
        EXPECT_FALSE(c.isSet()) << c.name;
        EXPECT_FALSE(sheet(i)) << c.name;
    }
}

TEST_F(SheetHostTest, ARequestWithAnotherIdOpensAFreshSheet)
{
    open();
    view->setFillRequest(FillRequest { .count = 3 });
    const QPointer<QDialog> first = sheet(1);
    // Both requests ask for 3 photos, so a comparison by count would see no change. The new sheet
    // has to come from the request's own identity.
    view->setFillRequest(FillRequest { .count = 3 });
    // A dialog released with deleteLater is destroyed when its deferred delete event is handled.
    // Sending those events by hand lets the guarded pointer become null without waiting for the
    // event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);
    EXPECT_TRUE(sheet(1));
    view->setFillRequest(std::nullopt);
    EXPECT_FALSE(sheet(1));
}

TEST_F(SheetHostTest, ClosingTheRescreenSheetDropsUnappliedRules)
{
    open();
    Desk &desk = view->desk();
    // Copied before any edit, so that the later comparisons are with the rules as loaded and not
    // with something the edits could have changed.
    const Rules stored = desk.job()->rules;
    const ShootingType type = desk.selectedType();
    Rules edited = stored;
    edited.count = 99;
    edited.note = QStringLiteral("多留合影");

    // Closed by the photographer.
    desk.setEditingRules(true);
    // The edits go to the desk while the sheet is open and are not applied. Closing must bring
    // back both the rules and the shooting type.
    desk.setRules(edited);
    desk.setSelectedType(ShootingType::animal);
    sheet(0)->reject();
    EXPECT_FALSE(desk.editingRules());
    EXPECT_EQ(desk.rules(), stored);
    EXPECT_EQ(desk.selectedType(), type);

    // Ended by the workspace.
    desk.setEditingRules(true);
    desk.setRules(edited);
    // Here the value is cleared directly and no dialog is rejected first, so dropping the edits
    // must not depend on the sheet's own closing.
    desk.setEditingRules(false);
    EXPECT_FALSE(sheet(0));
    EXPECT_EQ(desk.rules(), stored);
}

TEST_F(SheetHostTest, TheTopicEditorsChoiceTagsAndEmptiesTheSelection)
{
    open();
    std::function<void(const QSet<Topic> &)> apply;
    // The factory replaces the editor with an empty dialog and keeps the commit callback, so the
    // test can make the choice itself. The variable it fills is captured by reference and must
    // outlive the factory's use.
    host().setTopicEditorFactory(
        [&apply](MainView &, const TagSession &, std::function<void(const QSet<Topic> &)> commit) {
            apply = std::move(commit);
            auto *editor = new QDialog;
            editor->setObjectName(QStringLiteral("topic-editor"));
            return editor;
        });
    // Two photos are marked but the session names just the first. The commit tags the session's
    // photo and still empties the whole selection.
    view->setMarked({ id(1), id(2) });
    view->setTopicEdit(TagSession { .ids = { id(1) } });
    EXPECT_EQ(sheet(7)->objectName(), QStringLiteral("topic-editor"));
    apply({ Topic::couple });
    EXPECT_TRUE(view->marked().isEmpty());
    const auto &manual = *view->desk().job()->manualTopics;
    ASSERT_TRUE(manual.contains(id(1)));
    EXPECT_TRUE(manual.at(id(1)).contains(Topic::couple));
}

TEST_F(SheetHostTest, TheZoomPagesTheReadableGalleryAndSelectsWhereItClosed)
{
    open();
    std::optional<SheetHost::ZoomLaunch> launched;
    host().setZoomFactory([&launched](MainView &, const SheetHost::ZoomLaunch &launch) {
        // The launch is copied because the factory gets it by reference. A later zoom overwrites
        // it, so the checks further down read the second launch.
        launched = launch;
        return new QDialog;
    });
    view->desk().setFileFormatFilter(QStringLiteral("JPG"));
    view->desk().setFileFormatFilter(std::nullopt);

    view->setZoomPhoto(photo(id(2)));
    ASSERT_TRUE(launched);
    // Photo 3 is unreadable, which leaves 1, 2 and 4. Photo 2 is therefore at index 1.
    EXPECT_EQ(launched->list, (SheetHostRules::ZoomList { ids({ 1, 2, 4 }), 1, true }));
    EXPECT_EQ(launched->photo.path, id(2));
    // The zoom opened on photo 2 and ends on photo 4. As it moved, the gallery gets a scroll
    // target besides the selection and its anchor.
    launched->onClose(id(4));
    EXPECT_EQ(view->marked(), QSet<QString>({ id(4) }));
    EXPECT_EQ(view->selectionAnchor(), id(4));
    EXPECT_EQ(view->galleryScrollTarget(), id(4));
    view->setZoomPhoto(std::nullopt);

    // The unreadable photo opens alone, and its closing selects nothing.
    view->clearSelection();
    // Clears the target left by the first zoom. Otherwise the last check would find photo 4 there
    // and could not tell whether this closing had set it.
    view->setGalleryScrollTarget(std::nullopt);
    view->setZoomPhoto(photo(id(3)));
    EXPECT_EQ(launched->list, (SheetHostRules::ZoomList { ids({ 3 }), 0, false }));
    launched->onClose(id(3));
    EXPECT_TRUE(view->marked().isEmpty());
    EXPECT_FALSE(view->galleryScrollTarget());
}

TEST_F(SheetHostTest, TheUpdateCheckRunsEachTimeTheWorkAreaShowsAndKeepsWhatItFound)
{
    // The first check finds 9.1 and the second one fails. The failure must leave the earlier find
    // in place instead of clearing it.
    HttpStub stub({ HttpStub::reply(200, R"({"latestVersion":"9.1"})"), HttpStub::reply(500) });
    open(stub.url(), 10s);
    ASSERT_TRUE(QTest::qWaitFor([this] { return view->availableUpdate().has_value(); }, 15000));
    EXPECT_EQ(view->availableUpdate()->latestVersion, QStringLiteral("9.1"));
    EXPECT_EQ(stub.requests().size(), 1);
    EXPECT_FALSE(view->showingUpdateSheet()); // the check never opens the sheet

    // Hiding and showing the window again shows the work area a second time, which starts the
    // second check.
    view->hide();
    view->show();
    ASSERT_TRUE(QTest::qWaitFor([&stub] { return stub.requests().size() == 2; }, 15000));
    // The stub counts a request when it arrives, which is before the window has seen the answer.
    // This pause gives the failed reply time to be handled, so the check below looks at the state
    // after it.
    QTest::qWait(50);
    EXPECT_EQ(view->availableUpdate()->latestVersion, QStringLiteral("9.1"));

    // Opening the sheet shows what was found; closing it keeps it.
    view->setShowingUpdateSheet(true);
    sheet(5)->reject();
    EXPECT_TRUE(view->availableUpdate());
}

// The form opened as the help menu's entry opens it, sent to a local endpoint, closed by its button.
TEST_F(SheetHostTest, TheFeedbackFormSubmitsFromTheWindow)
{
    HttpStub stub({ HttpStub::reply(200) });
    QSettings(userSettingsFile(), QSettings::IniFormat)
        .setValue(
            QStringLiteral("BuildSettings/feedbackWebhookURL"), stub.url(QStringLiteral("/api/feedback")));
    // Opening writes the update server's key alone, so the feedback address stored just above
    // stays in the settings.
    open();
    view->setShowingFeedback(true);
    auto *form = qobject_cast<FeedbackSheet *>(sheet(4));
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowModality(), Qt::WindowModal);
    QTest::keyClicks(
        form->findChild<QPlainTextEdit *>(QStringLiteral("feedback-content")), QStringLiteral("works well"));
    form->findChild<ActionButton *>(QStringLiteral("feedback-submit"))->click();
    // Sending ends when the request is done. Waiting for that, and not for the request's arrival,
    // means the status message is already the final one when it is read.
    ASSERT_TRUE(QTest::qWaitFor([form] { return !form->sending(); }, 5000));
    ASSERT_EQ(stub.requests().size(), 1);
    EXPECT_TRUE(stub.requests()[0].body.contains("works well"));
    EXPECT_EQ(form->statusMessage(), QStringLiteral("已收到你的意见，非常感谢！我们会在后续版本持续优化。"));

    // Uses the form's own button where the other tests reject the dialog, so the button must also
    // lead back to clearing the window's value.
    form->findChild<ActionButton *>(QStringLiteral("feedback-close"))->click();
    EXPECT_FALSE(view->showingFeedback());
    EXPECT_FALSE(sheet(4));
}

TEST_F(SheetHostTest, AWindowThatGoesTakesItsCheckAlong)
{
    // The stub never answers, so the check is still under way when the window is destroyed.
    HttpStub stub({ HttpStub::silence() });
    open(stub.url());
    QSignalSpy requested(&stub, &HttpStub::requested);
    ASSERT_TRUE(requested.wait(5000));
    // Destroys the window and with it the pending check. The default deadline is 300 ms, so the
    // 400 ms wait below covers the moment when a surviving timer would fire.
    view.reset();
    QTest::qWait(400); // past the check's deadline: nothing may land anywhere
}

// A sheet whose content is not built yet says so under its own title and closes like any other: by its
// button or by Escape, clearing its value. Never a blank window that looks frozen.
TEST_F(SheetHostTest, AnUnbuiltSheetNamesItselfAndCloses)
{
    open();
    MainView &v = *view;
    // The fill request has two rows because its title depends on the moment: with one it names
    // that moment, without one it names the delivery target. The topic title counts the session's
    // ids, here 2.
    const struct {
        int index;
        std::function<void()> set;
        QString title;
        std::function<bool()> isSet;
    } cases[] = {
        { 0, [&] { v.desk().setEditingRules(true); }, QStringLiteral("重新筛选"),
            [&] { return v.desk().editingRules(); } },
        { 1, [&] { v.setFillRequest(FillRequest { .moment = WeddingMoment::tea, .count = 3 }); },
            QStringLiteral("敬茶 · 缺 3 张"), [&] { return bool(v.fillRequest()); } },
        { 1, [&] { v.setFillRequest(FillRequest { .count = 12 }); }, QStringLiteral("交付目标 · 缺 12 张"),
            [&] { return bool(v.fillRequest()); } },
        { 2, [&] { v.setShowingTimeline(true); }, QStringLiteral("婚礼环节时间轴"),
            [&] { return v.showingTimeline(); } },
        { 7,
            [&] {
                v.setTopicEdit(TagSession { .ids = { id(1), id(2) } });
            },
            QStringLiteral("为 2 张照片添加主题"), [&] { return bool(v.topicEdit()); } },
        { 10, [&] { v.setZoomPhoto(photo(id(2))); }, QStringLiteral("大图预览"),
            [&] { return bool(v.zoomPhoto()); } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        c.set();
        QDialog *dialog = sheet(c.index);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->windowTitle(), c.title);
        // Text is gathered from both label types. Comparing the whole list means the title and the
        // notice must be the only texts shown in such labels, in that order.
        QStringList texts;
        for (const QWidget *child : dialog->findChildren<QWidget *>()) {
            if (const auto *label = qobject_cast<const QLabel *>(child))
                texts.append(label->text());
            else if (const auto *lines = qobject_cast<const LinesLabel *>(child))
                texts.append(lines->text());
        }
        EXPECT_EQ(texts, QStringList({ c.title, QStringLiteral("此功能尚未完成") }));
        auto *close = dialog->findChild<QAbstractButton *>(QStringLiteral("close"));
        ASSERT_TRUE(close);
        EXPECT_EQ(close->text(), QStringLiteral("关闭"));
        QTest::keyClick(dialog, Qt::Key_Escape);
        EXPECT_FALSE(c.isSet());
        // Escape has closed the first dialog, so the value is set again and the new dialog is
        // looked up afresh before its button is tried.
        c.set();
        sheet(c.index)->findChild<QAbstractButton *>(QStringLiteral("close"))->click();
        EXPECT_FALSE(c.isSet());
    }
}

} // namespace
