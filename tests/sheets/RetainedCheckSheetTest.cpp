/*
 * Drives a sheet that runs a similarity check on a thread pool and then shows either a verdict or
 * one page at a time for the pairs found. The fixture stores a project, opens it on a desk and
 * builds the request from the same photos; the check is the real one over preview files on disk, a
 * gated one, or one that throws. What the worker reports reaches the sheet through the event loop,
 * so a test waits for the worker first and calls settle() before it reads the sheet. While the
 * gate is shut, waiting for the pool would hang, because the test itself has to open it.
 */
#include "sheets/RetainedCheckSheet.h"

#include "model/CancellationError.h"
#include "model/ScanPreview.h"
#include "shell/ActionButton.h"
#include "shell/LinesLabel.h"
#include "shell/SheetBinding.h"
#include "workspace/Desk.h"

#include "sheets/ComparisonActionBar.h"
#include "sheets/ComparisonState.h"
#include "sheets/PhotoCompareSheet.h"
#include "sheets/RetainedPairControls.h"

#include "ComparisonFixture.h"
#include "DeskFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

namespace {

// What each pair page was made with.
struct Pages {
    // The two lists grow together, one entry per page made, so the same index in both belongs to
    // the same page and their size counts the pages.
    QList<PhotoComparison> comparisons;
    QList<RetainedPairNavigation> navigations;
    // Overwritten by every new page, so it closes through the page made last.
    std::function<void()> close;

    // The returned function writes into this object through `this`, so the Pages must outlive the
    // sheet that holds it; the tests declare it first.
    RetainedCheckSheet::PairPage maker()
    {
        return [this](Desk &, const PhotoComparison &comparison, RetainedPairNavigation navigation,
                   std::function<void()> closeSheet) {
            comparisons.append(comparison);
            navigations.append(std::move(navigation));
            close = std::move(closeSheet);
            return new QWidget;
        };
    }
};

// A check held at a gate: it reports one frame, waits until released, reports two and answers a report
// of two checked frames, noting whether it was cancelled by then.
class GatedCheck {
public:
    // The returned function runs on a pool thread and keeps `this`, so the gate must stay alive
    // until the pool is done.
    RetainedCheckSheet::Check check()
    {
        return [this](const QList<RetainedSimilarity::Frame> &, const QString &,
                   const std::function<void(int)> &progress, const std::function<bool()> &cancelled) {
            // Reported before the gate is reached, so once waitUntilHeld() returns, the first
            // frame has been reported and a settle() is enough to see it.
            progress(1);
            {
                std::unique_lock lock(m_mutex);
                // Set under the mutex and kept true, so a test that starts waiting after the
                // worker got here still passes at once instead of missing the wake-up.
                m_waiting = true;
                m_changed.notify_all();
                m_changed.wait(lock, [this] { return m_open; });
            }
            // Sent before the cancel flag is read, so a cancelled check still reports a second
            // frame. The closing test relies on it: the sheet has to ignore a number that really
            // was sent.
            progress(2);
            m_sawCancel = cancelled();
            if (m_sawCancel)
                throw CancellationError();
            return RetainedSimilarity::Report { .checked = 2 };
        };
    }
    void waitUntilHeld()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_waiting; });
    }
    // The gate stays open afterwards, so one object holds back a single run.
    void release()
    {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    bool sawCancel() const { return m_sawCancel; }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_waiting = false;
    bool m_open = false;
    // Atomic because the worker writes it after leaving the mutex and the test thread reads it
    // without taking the mutex.
    std::atomic_bool m_sawCancel = false;
};

// Several turns rather than one, because handling an event can post another, as when an arriving
// report leads to a new page. The count is fixed, so it returns even if events keep coming; it
// does not wait for a worker.
void settle()
{
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();
}

class RetainedCheckSheetTest : public DeskTest {
protected:
    // Opens a project of `count` photos of one camera, taken 1 s apart.
    Desk &open(int count = 3)
    {
        m_job = scannedJob(QStringLiteral("check"), count);
        for (qsizetype index = 0; index < m_job.photos.size(); ++index) {
            Photo &photo = m_job.photos[index];
            photo.camera = QStringLiteral("A");
            // With three photos the times end in 0, 1 and 2, so the first and last are still just
            // 2 s apart.
            photo.captured = 700'000'000.0 + double(index);
            photo.preview = QStringLiteral("p%1.jpg").arg(index);
        }
        // Stored before the desk is sent to the project, since the route carries only the id.
        store({ m_job });
        m_desk = std::make_unique<Desk>(probe.services());
        m_desk->navigate(DeskRoute::projectPage(m_job.id));
        return *m_desk;
    }

    // Copies the photos as open() left them, so open() must come first. A test may alter the
    // returned request without touching the stored project.
    RetainedCheckRequest request() const
    {
        RetainedCheckRequest made;
        made.projectID = m_job.id;
        for (const Photo &photo : m_job.photos)
            made.frames.append({ photo.path, photo.camera, photo.captured, photo.preview });
        return made;
    }

    // Writes one picture as the preview of every photo: kept copies of one frame.
    void writeCopies() const
    {
        QImage picture(320, 240, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.fillRect(0, 0, 160, 240, Qt::black);
        painter.fillRect(200, 60, 80, 100, Qt::darkGray);
        // Painting has to end before the image is read for saving.
        painter.end();
        const QString folder = ScanPreview::folder(m_job.id);
        QDir().mkpath(folder);
        // The file names are the ones open() gave the photos, p0.jpg, p1.jpg and so on, which is
        // how the request's frames lead to these files.
        for (const Photo &photo : m_job.photos)
            ASSERT_TRUE(picture.save(QDir(folder).filePath(photo.preview), "JPEG"));
    }

    WeddingJob m_job;
    std::unique_ptr<Desk> m_desk;
    // Declared last and so destroyed first: the pool's destructor waits for its running work,
    // while the desk and the job still exist.
    QThreadPool m_pool;
};

} // namespace

// Three alike frames give every combination of two: 0 with 1, 0 with 2 and 1 with 2, hence three
// pairs. The index therefore runs from 0 to 2, and a move past either end must make no page.
TEST_F(RetainedCheckSheetTest, ThreeKeptCopiesArePagedPairByPairWithoutWrapping)
{
    Desk &desk = open(3);
    writeCopies();
    Pages pages;
    RetainedCheckSheet sheet(desk, request(), pages.maker(), RetainedCheckSheet::similarityCheck(), &m_pool);
    sheet.show();
    // The order matters: once the pool is done everything has been posted, and settle() then
    // delivers it. The other way round the report could arrive after the last turn.
    m_pool.waitForDone();
    settle();

    ASSERT_TRUE(sheet.report());
    EXPECT_EQ(sheet.report()->pairs.size(), 3);
    // Exactly one page: the first pair opens by itself, and the other two are not made in advance.
    ASSERT_EQ(pages.navigations.size(), 1);
    ASSERT_NE(sheet.page(), nullptr);
    EXPECT_FALSE(sheet.closeButton()->isVisible()) << "the page takes the panel's place";
    EXPECT_EQ(pages.navigations[0].index, 0);
    EXPECT_EQ(pages.navigations[0].count, 3);
    EXPECT_EQ(pages.navigations[0].summary, sheet.report()->summary());
    // The pair's earlier frame is the reference, the later one the candidate.
    const RetainedSimilarity::Pair &first = sheet.report()->pairs[0];
    EXPECT_EQ(pages.comparisons[0].reference, first.left);
    EXPECT_EQ(pages.comparisons[0].candidates, QList<QString> { first.right });
    EXPECT_FALSE(pages.comparisons[0].review);

    // Backward from the first pair nothing; forward twice to the third; once more nothing. Every page is
    // made afresh.
    pages.navigations.last().move(-1);
    EXPECT_EQ(pages.navigations.size(), 1);
    // Each step goes through the newest page's navigation, as a user would press the arrow on the
    // page in view.
    pages.navigations.last().move(+1);
    pages.navigations.last().move(+1);
    ASSERT_EQ(pages.navigations.size(), 3);
    EXPECT_EQ(sheet.index(), 2);
    EXPECT_EQ(pages.navigations.last().index, 2);
    EXPECT_NE(pages.comparisons[2].id, pages.comparisons[1].id);
    pages.navigations.last().move(+1);
    EXPECT_EQ(pages.navigations.size(), 3);
    EXPECT_EQ(sheet.index(), 2);

    // The page's close closes the check.
    pages.close();
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(sheet.result(), QDialog::Rejected);
}

// The check opens as a small progress panel and grows into a pair's page: opened over the window as the
// window opens its sheets, it is centred on the window then and again once it has grown, so that its
// decisions stay on the screen.
TEST_F(RetainedCheckSheetTest, TheSheetStaysCentredOnItsWindowAsItGrowsIntoAPage)
{
    Desk &desk = open(3);
    writeCopies();
    QWidget window;
    window.setGeometry(40, 20, 720, 560);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Pages pages;
    // The binding asks the first function whether a sheet is wanted and the second for the sheet.
    // The answer is constant here, so the same dialog is followed from panel to page.
    SheetBinding binding(
        window, [] { return std::optional(QStringLiteral("check")); },
        [&] {
            return new RetainedCheckSheet(
                desk, request(), pages.maker(), RetainedCheckSheet::similarityCheck(), &m_pool);
        },
        [] {});
    binding.refresh();
    QDialog *sheet = binding.dialog();
    ASSERT_NE(sheet, nullptr);
    // One pixel of tolerance, because QRect::center() rounds to whole pixels: a window 720 wide
    // and a sheet of odd width cannot share an exact centre.
    const auto centred = [&] {
        const QPoint off = sheet->frameGeometry().center() - window.frameGeometry().center();
        return std::abs(off.x()) <= 1 && std::abs(off.y()) <= 1;
    };
    EXPECT_TRUE(centred()) << "the panel";

    m_pool.waitForDone();
    settle();
    ASSERT_NE(qobject_cast<RetainedCheckSheet *>(sheet)->page(), nullptr);
    // Proves the sheet really grew; otherwise the second centring check could pass on the
    // unchanged panel. The page made here is a bare widget, so the height does not come from its
    // content.
    EXPECT_GT(sheet->height(), 400) << "the page is far taller than the panel";
    EXPECT_TRUE(window.frameGeometry().contains(sheet->frameGeometry()));
    EXPECT_TRUE(centred()) << "the page";
}

TEST_F(RetainedCheckSheetTest, AnEmptyRequestShowsItsProgressThenTooFewToCompare)
{
    Desk &desk = open(1);
    RetainedCheckRequest empty;
    empty.projectID = m_job.id;
    Pages pages;
    RetainedCheckSheet sheet(desk, empty, pages.maker(), RetainedCheckSheet::similarityCheck(), &m_pool);
    sheet.show();
    EXPECT_EQ(sheet.width(), RetainedCheckSheet::panelWidth);
    EXPECT_EQ(sheet.titleLabel()->text(), QStringLiteral("检查已留相似画面"));
    // The maximum is 1 although there are 0 frames, because Qt shows a bar whose range is 0 to 0
    // as a moving busy indicator instead of an empty bar.
    EXPECT_EQ(sheet.progressBar()->maximum(), 1);
    EXPECT_EQ(sheet.progressBar()->value(), 0);
    EXPECT_EQ(sheet.progressLabel()->text(), QStringLiteral("正在检查本地预览 · 0 / 0 张"));
    EXPECT_EQ(sheet.closeButton()->text(), QStringLiteral("取消检查"));
    EXPECT_FALSE(sheet.summaryLabel()->isVisible());

    m_pool.waitForDone();
    settle();
    // An empty request still yields a report, with zero frames checked; that is what separates
    // this ending from a failed check, which leaves none.
    ASSERT_TRUE(sheet.report());
    EXPECT_TRUE(pages.navigations.isEmpty());
    EXPECT_FALSE(sheet.progressBar()->isVisible());
    EXPECT_EQ(sheet.summaryLabel()->text(), QStringLiteral("已检查 0 张 · 0 对相似画面"));
    EXPECT_EQ(sheet.verdictLabel()->text(), QStringLiteral("可比较的照片不足两张。"));
    EXPECT_EQ(sheet.closeButton()->text(), QStringLiteral("关闭"));
    QTest::keyClick(&sheet, Qt::Key_Escape);
    EXPECT_FALSE(sheet.isVisible());
}

TEST_F(RetainedCheckSheetTest, CheckedFramesWithoutPairsSayNoneWasFound)
{
    Desk &desk = open(2);
    writeCopies();
    RetainedCheckRequest apart = request();
    apart.frames[1].captured = *apart.frames[0].captured + 60; // a minute apart: never compared
    Pages pages;
    RetainedCheckSheet sheet(desk, apart, pages.maker(), RetainedCheckSheet::similarityCheck(), &m_pool);
    sheet.show();
    m_pool.waitForDone();
    settle();
    ASSERT_TRUE(sheet.report());
    // Both frames count as checked though they were not compared with each other. With two checked
    // the verdict is that nothing was found, not that there were too few photos.
    EXPECT_EQ(sheet.report()->checked, 2);
    EXPECT_EQ(sheet.verdictLabel()->text(), QStringLiteral("在已检查的照片中未找到符合条件的相似照片对。"));
    EXPECT_TRUE(pages.navigations.isEmpty());
}

TEST_F(RetainedCheckSheetTest, AReportForAProjectNoLongerOpenIsDropped)
{
    Desk &desk = open(3);
    GatedCheck gated;
    Pages pages;
    RetainedCheckSheet sheet(desk, request(), pages.maker(), gated.check(), &m_pool);
    sheet.show();
    gated.waitUntilHeld();
    settle();
    EXPECT_EQ(sheet.processed(), 1);
    EXPECT_EQ(sheet.progressLabel()->text(), QStringLiteral("正在检查本地预览 · 1 / 3 张"));

    // Another project opens while the check runs.
    WeddingJob other = scannedJob(QStringLiteral("other"), 2);
    // Stored first, so that the navigation finds the project by its id.
    store({ other });
    desk.navigate(DeskRoute::projectPage(other.id));
    ASSERT_EQ(desk.job()->id, other.id);
    gated.release();
    m_pool.waitForDone();
    settle();
    // The check was not cancelled and so ran to its answer. The missing report below therefore
    // means that the sheet refused it, not that none was made.
    EXPECT_FALSE(gated.sawCancel());
    EXPECT_FALSE(sheet.report());
    EXPECT_TRUE(sheet.progressLabel()->isVisible());
    EXPECT_EQ(sheet.closeButton()->text(), QStringLiteral("取消检查"));
}

TEST_F(RetainedCheckSheetTest, ClosingCancelsTheCheckWithoutWaitingAndDropsWhatItStillReports)
{
    Desk &desk = open(3);
    GatedCheck gated;
    Pages pages;
    RetainedCheckSheet sheet(desk, request(), pages.maker(), gated.check(), &m_pool);
    sheet.show();
    gated.waitUntilHeld();
    settle();
    ASSERT_EQ(sheet.processed(), 1);

    // "取消检查" returns while the check is still held.
    QTest::mouseClick(sheet.closeButton(), Qt::LeftButton);
    EXPECT_FALSE(sheet.isVisible());
    gated.release();
    m_pool.waitForDone();
    settle();
    // Shows that the close reached the worker through its cancel function, after which it threw
    // instead of answering.
    EXPECT_TRUE(gated.sawCancel());
    EXPECT_EQ(sheet.processed(), 1) << "no progress lands after the close";
    EXPECT_FALSE(sheet.report());
}

TEST_F(RetainedCheckSheetTest, AFailedCheckLeavesTheProgressShowing)
{
    Desk &desk = open(3);
    Pages pages;
    // The return type is spelled out because the body only throws: it would be deduced as void,
    // which does not convert to a Check.
    const RetainedCheckSheet::Check failing
        = [](const QList<RetainedSimilarity::Frame> &, const QString &,
              const std::function<void(int)> &progress,
              const std::function<bool()> &) -> RetainedSimilarity::Report {
        // Two of three frames are reported before the failure, so the label must keep 2 / 3 rather
        // than fall back to 0 or jump to the end.
        progress(2);
        throw std::runtime_error("unreadable folder");
    };
    RetainedCheckSheet sheet(desk, request(), pages.maker(), failing, &m_pool);
    sheet.show();
    m_pool.waitForDone();
    settle();
    EXPECT_FALSE(sheet.report());
    EXPECT_EQ(sheet.progressLabel()->text(), QStringLiteral("正在检查本地预览 · 2 / 3 张"));
    EXPECT_EQ(sheet.closeButton()->text(), QStringLiteral("取消检查"));
}

TEST_F(RetainedCheckSheetTest, EachPairIsAComparisonOfItsOwnPagedByTheArrows)
{
    Desk &desk = open(3);
    writeCopies();
    // Captured by reference in the page maker, so it is declared before the sheet and outlives it.
    TestPreviewCache cache;
    RetainedCheckSheet sheet(
        desk, request(),
        [&cache](Desk &on, const PhotoComparison &comparison, RetainedPairNavigation navigation,
            std::function<void()> close) -> QWidget * {
            return new PhotoCompareSheet(
                on, comparison, std::move(navigation), cache.cache(), std::move(close));
        },
        RetainedCheckSheet::similarityCheck(), &m_pool);
    sheet.show();
    m_pool.waitForDone();
    settle();
    // Looked up anew on every call, because paging replaces the page and a stored pointer would
    // refer to the old one.
    const auto page = [&] { return qobject_cast<PhotoCompareSheet *>(sheet.page()); };
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(sheet.size(), PhotoCompareSheet::sheetSize);
    const auto counter = [&] { return page()->actionBar()->pairControls()->counter()->text(); };
    EXPECT_EQ(counter(), QStringLiteral("第 1 / 3 对"));

    // The keys below are sent to the native window, not to a widget, so they take the path of real
    // key presses; the window must be active first.
    sheet.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    // Moves the first page away from its starting scale and focus, so the checks after paging can
    // tell a fresh page from one that inherited these values.
    page()->state().setScale(3);
    page()->state().setFocusRight(false);
    // Two presses lead from pair 1 to pair 3. Each is settled before the next, so that the second
    // meets the new page.
    for (int press = 0; press < 2; ++press) {
        QTest::keyClick(sheet.windowHandle(), Qt::Key_Right);
        settle();
    }
    EXPECT_EQ(counter(), QStringLiteral("第 3 / 3 对"));
    EXPECT_EQ(page()->state().scale(), 1) << "each page starts at fit";
    EXPECT_TRUE(page()->state().focusRight()) << "with the focus on the right";
    QTest::keyClick(sheet.windowHandle(), Qt::Key_Right);
    settle();
    EXPECT_EQ(counter(), QStringLiteral("第 3 / 3 对"));
    EXPECT_FALSE(page()->actionBar()->pairControls()->nextButton()->isEnabled());

    // The comparison's "关闭" closes the check.
    QTest::keyClick(sheet.windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(sheet.isVisible());
}
