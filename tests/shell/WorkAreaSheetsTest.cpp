/*
 * Checks the alerts and sheets shown over the main window: errors, sync notice, project removal,
 * delivery, inspector and import review. Most tests build a Workbench on the fixture's services,
 * change state on its Desk or MainView, look up the dialog that appears by object name, press a
 * button or Escape, and read the state back. Where a test needs control of a sheet's content, it
 * registers a factory whose plain dialog calls the SheetCallbacks function under test. Jobs are
 * stored before the window is built, so that its desk finds them. Steps that finish on a later
 * turn of the event loop are awaited with QTRY macros.
 */
#include "ScriptedFolderPanel.h"
#include "ShellFixture.h"

#include "shell/FolderOpenDelegate.h"
#include "shell/MainView.h"
#include "shell/SheetCallbacks.h"
#include "shell/WorkArea.h"
#include "shell/WorkAreaAlerts.h"
#include "shell/Workbench.h"
#include "workspace/Desk.h"
#include "workspace/SyncNotice.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <mutex>

namespace {

// Receives the URLs the window asks the desktop to open.
class WorkAreaSheetsTest : public ShellTest {
protected:
    void open(Workbench &window)
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // The visible dialog of that name over the window, or null.
    template <class T = QDialog> static T *shown(Workbench &window, const QString &name)
    {
        // A closed dialog can remain a child of the window until it is deleted, so finding one
        // proves nothing; visibility tells an open sheet from a finished one.
        for (T *dialog : window.findChildren<T *>(name)) {
            if (dialog->isVisible())
                return dialog;
        }
        return nullptr;
    }

    static QStringList buttonTexts(QMessageBox *box)
    {
        QStringList texts;
        for (QAbstractButton *button : box->buttons())
            texts.append(button->text());
        return texts;
    }

    static QAbstractButton *button(QMessageBox *box, const QString &text)
    {
        for (QAbstractButton *button : box->buttons()) {
            if (button->text() == text)
                return button;
        }
        return nullptr;
    }

    // Reads the label QMessageBox lays out, found by the object name Qt gives it, so the check
    // covers what is displayed. Qt makes that label only for a non-empty text, so a missing label
    // counts as an empty string.
    static QString informative(QMessageBox *box)
    {
        auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"));
        return label ? label->text() : QString();
    }

    // Handed to the windows built here. As a fixture member it outlives them, since each window is
    // a local of a test body.
    FolderOpenDelegate folders;
};

TEST_F(WorkAreaSheetsTest, AnErrorEvenEmptyRaisesTheAlertAndGotItClearsIt)
{
    Workbench window(folders, probe.services());
    open(window);
    Desk &desk = window.mainView().desk();

    // An empty string is still an error: the optional holds a value, unlike std::nullopt, so the
    // alert has to come up with nothing below its heading.
    desk.setError(QString());
    QMessageBox *alert = shown<QMessageBox>(window, QStringLiteral("alert-error"));
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->windowModality(), Qt::WindowModal);
    EXPECT_EQ(alert->text(), QStringLiteral("操作提示"));
    EXPECT_EQ(informative(alert), QString());
    EXPECT_EQ(buttonTexts(alert), QStringList({ QStringLiteral("知道了") }));
    button(alert, QStringLiteral("知道了"))->click();
    EXPECT_EQ(desk.error(), std::nullopt);
    EXPECT_EQ(shown<QMessageBox>(window, QStringLiteral("alert-error")), nullptr);

    // The text is shown as written, never as markup; Escape dismisses like the button.
    desk.setError(QStringLiteral("无法保存变更。\n<b>磁盘已满</b>"));
    alert = shown<QMessageBox>(window, QStringLiteral("alert-error"));
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(informative(alert), QStringLiteral("无法保存变更。\n<b>磁盘已满</b>"));
    // A label's text() returns the source string even when it renders markup, so the comparison
    // above would pass for rich text too; the format settles that the tags are shown literally.
    EXPECT_EQ(alert->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"))->textFormat(),
        Qt::PlainText);
    QTest::keyClick(alert, Qt::Key_Escape);
    EXPECT_EQ(desk.error(), std::nullopt);
}

TEST_F(WorkAreaSheetsTest, AnErrorSetBeforeTheWindowShowsIsRaisedWhenItShows)
{
    // Must come before the window is built: the error is on the desk as soon as the constructor
    // returns, when there is no visible window yet to raise an alert over.
    breakCatalog();
    Workbench window(folders, probe.services());
    ASSERT_TRUE(window.mainView().desk().error());
    open(window);
    EXPECT_NE(shown<QMessageBox>(window, QStringLiteral("alert-error")), nullptr);
}

// The notice comes from the sync run; its alert is built here for a notice text.
TEST_F(WorkAreaSheetsTest, TheSyncNoticeOffersTheFolderOnlyWithAnOpenJob)
{
    const WeddingJob job = scannedJob(QStringLiteral("a"));
    store({ job });
    QList<QUrl> opened;
    Workbench window(folders, probe.services());
    MainView &view = window.mainView();

    // Built directly and never shown, so the test owns it, and each reset() deletes the previous
    // alert. No job is open yet, hence the single button.
    std::unique_ptr<QMessageBox> alert(
        WorkAreaAlerts::syncNoticeAlert(view, QStringLiteral("已写入 <b>3</b> 张")));
    EXPECT_EQ(alert->text(), QStringLiteral("1 秒同步 Br / LR 完成"));
    EXPECT_EQ(informative(alert.get()), QStringLiteral("已写入 <b>3</b> 张"));
    EXPECT_EQ(buttonTexts(alert.get()), QStringList({ QStringLiteral("好的") }));
    EXPECT_EQ(alert->escapeButton(), button(alert.get(), QStringLiteral("好的")));
    // A sync that wrote nothing while photos failed does not read as done.
    const Delivery::InPlaceXMPResult failed { 0, 0, 0, 1, { QStringLiteral("a.CR3：无法写入") }, {} };
    alert.reset(WorkAreaAlerts::syncNoticeAlert(view, syncNotice(failed, XMPLabelPreset::bridgeCN, 1)));
    EXPECT_EQ(alert->text(), QStringLiteral("1 秒同步 Br / LR 未完成"));
    EXPECT_EQ(alert->windowTitle(), QStringLiteral("1 秒同步 Br / LR 未完成"));

    view.desk().navigate(DeskRoute::projectPage(job.id));
    ASSERT_TRUE(view.desk().job());
    alert.reset(WorkAreaAlerts::syncNoticeAlert(
        view, QString(), [&opened](const QUrl &folder) { opened.append(folder); }));
    EXPECT_EQ(buttonTexts(alert.get()),
        QStringList({ QStringLiteral("在文件管理器中打开原目录"), QStringLiteral("好的") }));
    button(alert.get(), QStringLiteral("在文件管理器中打开原目录"))->click();
    EXPECT_EQ(opened, QList<QUrl>({ job.root }));
}

TEST_F(WorkAreaSheetsTest, RemovingAProjectAsksFirstAndRemovesItOnce)
{
    WeddingJob untitled = scannedJob(QStringLiteral("婚礼 <b>A"));
    WeddingJob titled = scannedJob(QStringLiteral("b"));
    titled.projectTitle = QStringLiteral("周末外拍");
    store({ untitled, titled });
    Workbench window(folders, probe.services());
    open(window);
    MainView &view = window.mainView();
    Desk &desk = view.desk();
    ASSERT_EQ(desk.projects().size(), 2);
    // Returns a copy, so the summary stays usable after the desk's list changes; an unknown id
    // gives a default summary.
    auto summaryOf = [&](const QUuid &id) {
        for (const ProjectSummary &summary : desk.projects()) {
            if (summary.id == id)
                return summary;
        }
        return ProjectSummary();
    };

    // Cancelled: the project stays.
    view.setProjectPendingDelete(summaryOf(titled.id));
    QMessageBox *alert = shown<QMessageBox>(window, QStringLiteral("alert-remove"));
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), QStringLiteral("移除项目「周末外拍」？"));
    // The buttons stand in the desktop's order for a destructive choice and a cancel.
    const QStringList texts = buttonTexts(alert);
    EXPECT_EQ(QSet<QString>(texts.begin(), texts.end()),
        QSet<QString>({ QStringLiteral("确认移除"), QStringLiteral("取消") }));
    EXPECT_EQ(alert->escapeButton(), button(alert, QStringLiteral("取消")));
    button(alert, QStringLiteral("取消"))->click();
    EXPECT_FALSE(view.projectPendingDelete());
    EXPECT_EQ(desk.projects().size(), 2);

    // Confirmed: the folder's name stands in for the missing title, as plain text.
    view.setProjectPendingDelete(summaryOf(untitled.id));
    alert = shown<QMessageBox>(window, QStringLiteral("alert-remove"));
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), QStringLiteral("移除项目「婚礼 <b>A」？"));
    EXPECT_EQ(alert->textFormat(), Qt::PlainText);
    EXPECT_EQ(informative(alert),
        QStringLiteral("仅移除 Sorvani 中的项目记录与本机预览缓存，不会删除原始底片文件夹或已导出的照片。"));
    // Connected only now, so the count covers the confirmation alone. A value of 1 shows that the
    // list changed once and not again when the alert closed, which its final size could not show.
    int projectListChanges = 0;
    QObject::connect(&desk, &Desk::projectsChanged, [&] { ++projectListChanges; });
    button(alert, QStringLiteral("确认移除"))->click();
    EXPECT_FALSE(view.projectPendingDelete());
    EXPECT_EQ(shown<QMessageBox>(window, QStringLiteral("alert-remove")), nullptr);
    ASSERT_EQ(desk.projects().size(), 1);
    EXPECT_EQ(desk.projects()[0].id, titled.id);
    EXPECT_EQ(projectListChanges, 1);
}

TEST_F(WorkAreaSheetsTest, SwitchingToTheSyncClosesTheDeliverySheetBeforeTheSyncSheetOpens)
{
    Workbench window(folders, probe.services());
    MainView &view = window.mainView();
    QPushButton *toSync = nullptr;
    view.workArea().setSheetFactory(Sheet::delivery, [&](MainView &view) {
        auto *sheet = new QDialog;
        sheet->setObjectName(QStringLiteral("delivery"));
        toSync = new QPushButton(sheet);
        // The sheet is the context object, so the connection ends with it. Capturing the reference
        // parameter `view` by reference binds to the MainView itself, which stays valid after the
        // factory has returned.
        QObject::connect(
            toSync, &QPushButton::clicked, sheet, [&view] { SheetCallbacks::onSwitchToSyncXMP(view); });
        return sheet;
    });
    // -1 stands for a sync factory that never ran, 0 for no visible delivery sheet at the moment
    // it ran and 1 for an overlap, so the final check for 0 proves both that it ran and that the
    // order held.
    int deliveriesOpenWithTheSync = -1;
    view.workArea().setSheetFactory(Sheet::syncXMP, [&](MainView &) {
        deliveriesOpenWithTheSync = shown(window, QStringLiteral("delivery")) ? 1 : 0;
        auto *sheet = new QDialog;
        sheet->setObjectName(QStringLiteral("sync"));
        return sheet;
    });
    open(window);

    view.setExportRequest(DeliveryExportRequest());
    QDialog *delivery = shown(window, QStringLiteral("delivery"));
    ASSERT_NE(delivery, nullptr);
    // A new request presents the sheet afresh.
    view.setExportRequest(DeliveryExportRequest());
    EXPECT_NE(shown(window, QStringLiteral("delivery")), delivery);
    ASSERT_NE(toSync, nullptr);
    toSync->click();
    // Directly after the click neither sheet is up: the request is cleared at once, while the sync
    // waits for a later turn of the event loop, which QTRY_VERIFY below runs.
    EXPECT_FALSE(view.exportRequest());
    EXPECT_FALSE(view.showingSyncXMP());
    EXPECT_EQ(shown(window, QStringLiteral("delivery")), nullptr);
    QTRY_VERIFY(view.showingSyncXMP());
    ASSERT_NE(shown(window, QStringLiteral("sync")), nullptr);
    EXPECT_EQ(deliveriesOpenWithTheSync, 0);
    // Escape closes the plain dialog without going through a callback, so the work area itself
    // must carry the closing back to the view's flag.
    QTest::keyClick(shown(window, QStringLiteral("sync")), Qt::Key_Escape);
    EXPECT_FALSE(view.showingSyncXMP());
}

TEST_F(WorkAreaSheetsTest, ConfirmedOptionsAskForTheDestinationThenDeliverThere)
{
    const WeddingJob job = scannedJob(QStringLiteral("a"), 14);
    store({ job });
    struct Delivered {
        QUrl to;
        Delivery::ExportOptions options;
    };
    // Guards `delivered`, so the stub below may run on a worker thread. Both are declared before
    // the window and so outlive it, which the stub's by-reference captures need.
    std::mutex mutex;
    QList<Delivered> delivered;
    DeskServices services = probe.services();
    // Replaces the real delivery: it records the destination and options, copies no file and
    // returns an attempt for that destination at once.
    services.deliver = [&](const WeddingJob &, const QUrl &to, const Delivery::ExportOptions &options,
                           const std::optional<Delivery::Attempt> &, const DeskServices::Progress &,
                           const std::function<bool()> &) {
        std::lock_guard lock(mutex);
        delivered.append({ to, options });
        return Delivery::Attempt { to, {}, {}, {} };
    };
    Workbench window(folders, services);
    MainView &view = window.mainView();
    const QUrl destination = QUrl::fromLocalFile(scratch(QStringLiteral("out")));
    // Answers in order: nullopt cancels the first request, and the second gets the destination.
    auto scripted = std::make_unique<ScriptedFolderPanel>(QList<std::optional<FolderPanel::Choice>> {
        std::nullopt, FolderPanel::Choice { { destination }, false } });
    // Taken before the move: the view then owns the panel, but the object stays at its address, so
    // its recorded requests can be read while the view keeps it.
    ScriptedFolderPanel &panel = *scripted;
    view.setFolderPanel(std::move(scripted));

    // Twelve of the job's fourteen photos, a true subset, so a delivery that ignored the selection
    // would not match.
    QSet<QString> twelve;
    for (int i = 0; i < 12; ++i)
        twelve.insert(job.photos[i].path);
    // The two flags after the format differ on purpose of the checks below, which expect
    // copyExistingXMP true and writeRatings false, so a swap on the way would show.
    const DeliveryChoices choices { twelve, OriginalFormat::exactly(QStringLiteral("JPG")), true, false,
        XMPLabelPreset::lightroom, 3, true };
    view.workArea().setSheetFactory(Sheet::delivery, [&](MainView &view) {
        auto *sheet = new QDialog;
        sheet->setObjectName(QStringLiteral("delivery"));
        auto *confirm = new QPushButton(sheet);
        QObject::connect(confirm, &QPushButton::clicked, sheet,
            [&view, &choices] { SheetCallbacks::onExport(view, choices); });
        return sheet;
    });
    open(window);
    view.desk().navigate(DeskRoute::projectPage(job.id));
    ASSERT_TRUE(view.desk().job());

    // Cancelled chooser: nothing is delivered.
    view.setExportRequest(DeliveryExportRequest());
    shown(window, QStringLiteral("delivery"))->findChild<QPushButton *>()->click();
    EXPECT_FALSE(view.exportRequest());
    EXPECT_TRUE(panel.requests.isEmpty()); // the chooser waits for the next turn
    QTRY_COMPARE(panel.requests.size(), 1);
    EXPECT_EQ(panel.requests[0], FolderPanels::destinationRequest(job.root));
    // Showing that nothing starts takes some waiting: a delivery set off by the cancelled answer
    // gets 50 ms of event loop in which to appear as busy.
    QTest::qWait(50);
    EXPECT_FALSE(view.desk().busy());

    view.setExportRequest(DeliveryExportRequest());
    shown(window, QStringLiteral("delivery"))->findChild<QPushButton *>()->click();
    QTRY_COMPARE(panel.requests.size(), 2);
    EXPECT_EQ(shown(window, QStringLiteral("delivery")), nullptr);
    // Idle alone is also true before the delivery begins, so a result is required as well.
    QTRY_VERIFY_WITH_TIMEOUT(!view.desk().busy() && view.desk().result(), 10000);
    std::lock_guard lock(mutex);
    ASSERT_EQ(delivered.size(), 1);
    EXPECT_EQ(delivered[0].to, destination);
    const Delivery::ExportOptions &options = delivered[0].options;
    EXPECT_FALSE(options.includeReview);
    EXPECT_EQ(options.specificIDs, twelve);
    EXPECT_EQ(options.format, OriginalFormat::exactly(QStringLiteral("JPG")));
    EXPECT_TRUE(options.copyExistingXMP);
    EXPECT_FALSE(options.writeRatings);
    EXPECT_EQ(options.labelPreset, XMPLabelPreset::lightroom);
    EXPECT_EQ(options.keepDefaultRating, 3);
    EXPECT_TRUE(options.verifyHashes);
}

TEST_F(WorkAreaSheetsTest, TheInspectorDecidesForItsOnePhoto)
{
    const WeddingJob job = scannedJob(QStringLiteral("a"), 3);
    store({ job });
    Workbench window(folders, probe.services());
    MainView &view = window.mainView();
    view.workArea().setSheetFactory(Sheet::inspector, [](MainView &view) {
        auto *sheet = new QDialog;
        sheet->setObjectName(QStringLiteral("inspector"));
        auto *exclude = new QPushButton(QStringLiteral("exclude"), sheet);
        // The photo is copied when the sheet is built, so the decision applies to the photo it was
        // built for, whatever the view holds at the click. The factory dereferences the optional
        // and so relies on the photo being set first.
        QObject::connect(exclude, &QPushButton::clicked, sheet, [&view, photo = *view.quickInspectPhoto()] {
            SheetCallbacks::onInspectorDecision(view, photo, ManualChoice::exclude);
        });
        return sheet;
    });
    open(window);
    Desk &desk = view.desk();
    desk.navigate(DeskRoute::projectPage(job.id));
    ASSERT_TRUE(desk.job());
    // A copy, because the decision changes the job that the original belongs to. The middle of
    // three photos is used so that a decision falling on the first or last would be caught.
    const Photo photo = desk.job()->photos[1];

    view.setQuickInspectPhoto(photo);
    QDialog *sheet = shown(window, QStringLiteral("inspector"));
    ASSERT_NE(sheet, nullptr);
    sheet->findChild<QPushButton *>()->click();
    const std::map<QString, ManualChoice> expected = { { photo.path, ManualChoice::exclude } };
    EXPECT_EQ(desk.job()->decisions, expected);
}

TEST_F(WorkAreaSheetsTest, TheImportSheetDropsThePreviewAndEachNewPreviewResetsTheAnswers)
{
    const QString folder = scratch(QStringLiteral("shoot"));
    QDir().mkpath(folder);
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkYellow);
    image.save(folder + QStringLiteral("/IMG_0001.JPG"), "JPEG");
    Workbench window(folders, probe.services());
    MainView &view = window.mainView();
    open(window);
    Desk &desk = view.desk();

    // Stale answers, set before the preview arrives; without them the reset checked below would
    // pass on untouched defaults.
    view.setImportType(ShootingType::family);
    view.setImportCount(QStringLiteral("30"));
    desk.install({ QUrl::fromLocalFile(folder) }, false, false);
    QTRY_VERIFY_WITH_TIMEOUT(desk.importPreview().has_value(), 10000);
    EXPECT_EQ(view.importType(), std::nullopt);
    EXPECT_EQ(view.importCount(), QString());
    QDialog *sheet = shown(window, QStringLiteral("sheet-importReview"));
    ASSERT_NE(sheet, nullptr);

    // Closing the sheet without confirming drops the preview and resets the answers again.
    view.setImportType(ShootingType::event);
    view.setImportCount(QStringLiteral("12"));
    QTest::keyClick(sheet, Qt::Key_Escape);
    EXPECT_FALSE(desk.importPreview());
    EXPECT_EQ(view.importType(), std::nullopt);
    EXPECT_EQ(view.importCount(), QString());
}

TEST_F(WorkAreaSheetsTest, RemovalTitles)
{
    ProjectSummary summary;
    // The trailing slash leaves the last path segment empty, so a plain file name lookup would
    // give nothing; the title still has to find `2024 春`.
    summary.root = QUrl::fromLocalFile(QStringLiteral("/photos/2024 春/"));
    EXPECT_EQ(WorkAreaAlerts::removalTitle(summary), QStringLiteral("移除项目「2024 春」？"));
    summary.projectTitle = QStringLiteral("婚礼");
    EXPECT_EQ(WorkAreaAlerts::removalTitle(summary), QStringLiteral("移除项目「婚礼」？"));
    EXPECT_EQ(WorkAreaAlerts::removalTitle(std::nullopt), QStringLiteral("移除项目？"));
}

} // namespace
