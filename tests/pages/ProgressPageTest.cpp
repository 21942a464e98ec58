/*
 * Checks the progress page against work that is held still while it is looked at: scans wait at a
 * gated read, and the export waits in a scripted delivery until it is cancelled. Reports then
 * reach the page through the desk, and its button acts back on the desk. Two further tests leave
 * the window out and work on the preview model and the preview grid directly, with a cache whose
 * renderer is supplied by the test.
 */
#include "AccessibilityCheck.h"
#include "PageFixture.h"

#include "imaging/PreviewCache.h"
#include "imaging/PreviewDisk.h"
#include "pages/ProgressBar.h"
#include "pages/ProgressPage.h"
#include "pages/ScanPreviewGrid.h"
#include "shell/ActionButton.h"
#include "shell/LinesLabel.h"
#include "shell/MainView.h"
#include "shell/WorkArea.h"
#include "workspace/Desk.h"

#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <atomic>

namespace {

// Adds access to the progress page and a helper that brings a scan to a known standstill.
class ProgressPageTest : public PageTest {
protected:
    ProgressPage *progress() { return pageAs<ProgressPage>(); }
    // The widest the progress page may be, as the work area frames it.
    int frameWidth()
    {
        // The frame belongs to the work area, not to the page, so it is looked up by object name;
        // -1 stands for no frame and cannot match an expected width.
        auto *frame = view().workArea().findChild<QWidget *>(QStringLiteral("progress-frame"));
        return frame ? frame->maximumWidth() : -1;
    }

    // A project route scanning `folder` with the read of its file `held` waiting at the gate.
    void scanHeldAt(const QString &folder, const QString &held)
    {
        // The folder gets three photos, so holding "shoot_0003.JPG" lets two be read first. The
        // gate is set before start() so the scan cannot slip past it. A failed ASSERT leaves only
        // this helper, not the test that called it.
        const QList<WeddingJob> jobs = storeDrafts({ folder });
        reads.gate(held);
        go(DeskRoute::projectPage(jobs[0].id));
        desk().start();
        ASSERT_TRUE(waitUntil([&] { return reads.arrived(held); }));
        settle();
    }
};

} // namespace

TEST_F(ProgressPageTest, AScanShowsItsCountStopAndPreviewsAsTheyCome)
{
    scanHeldAt(QStringLiteral("shoot"), QStringLiteral("shoot_0003.JPG"));
    ASSERT_TRUE(progress());
    EXPECT_EQ(frameWidth(), 1000);
    EXPECT_EQ(progress()->title()->text(), QStringLiteral("扫描底片"));
    EXPECT_EQ(progress()->button()->text(), QStringLiteral("暂停扫描"));
    EXPECT_FALSE(progress()->button()->prominent());

    // The first two photos are read; their previews are reported one at a time.
    ASSERT_TRUE(waitUntil([this] { return desk().scanningPreviews().size() == 2; }));
    settle();
    EXPECT_TRUE(progress()->previewsHeader()->isVisible());
    EXPECT_EQ(progress()->previewsHeader()->text(), QStringLiteral("已生成预览 · 2 张"));
    EXPECT_EQ(progress()->previews()->previews().previews(), desk().scanningPreviews());
    EXPECT_GE(progress()->previews()->cellWidth(), ScanPreviewGrid::minimumCellWidth);
    EXPECT_EQ(accessibilityFaults(page()), QStringList());

    // Reported by hand, so the count, the total and the file name are known exactly: 2 of 3 gives
    // "2 / 3 张" and a bar with maximum 3.
    desk().report(2, 3, QStringLiteral("shoot_0003.JPG"));
    EXPECT_TRUE(progress()->count()->isVisible());
    EXPECT_EQ(progress()->count()->text(), QStringLiteral("2 / 3 张"));
    EXPECT_EQ(progress()->bar()->maximum(), 3);
    EXPECT_EQ(progress()->current()->text(), QStringLiteral("shoot_0003.JPG"));

    // Clicked twice on purpose: the second click must leave the pause requested, not take it back.
    QTest::mouseClick(progress()->button(), Qt::LeftButton);
    QTest::mouseClick(progress()->button(), Qt::LeftButton);
    EXPECT_TRUE(desk().pauseRequested);
    ASSERT_TRUE(progress()); // the page stays until the scan has ended
    // The scan is still waiting in the gated read, so the pause can take effect only once the read
    // is let go. The page is replaced after the desk is idle.
    reads.open();
    ASSERT_TRUE(waitUntil([this] { return !desk().busy(); }));
    settle();
    EXPECT_FALSE(pageAs<ProgressPage>());
}

// The scan is held at its very first photo, so there is no preview yet and both the grid and its
// header stay hidden.
TEST_F(ProgressPageTest, NoTotalYetShowsABusyBarAndNoCount)
{
    scanHeldAt(QStringLiteral("shoot"), QStringLiteral("shoot_0001.JPG"));
    desk().report(0, 0, QStringLiteral("正在准备底片"));
    // A QProgressBar whose minimum and maximum are both 0 shows a busy indicator instead of a
    // share done. As soon as a total of 3 is reported the count appears, even with 0 done.
    EXPECT_EQ(progress()->bar()->maximum(), 0);
    EXPECT_FALSE(progress()->count()->isVisible());
    EXPECT_FALSE(progress()->previews()->isVisible());
    EXPECT_FALSE(progress()->previewsHeader()->isVisible());
    desk().report(0, 3, QStringLiteral("正在准备底片"));
    EXPECT_TRUE(progress()->count()->isVisible());
    EXPECT_EQ(progress()->count()->text(), QStringLiteral("0 / 3 张"));
}

TEST_F(ProgressPageTest, CancellingAnExportCancelsTheExportAlone)
{
    std::atomic_bool cancelSeen = false;
    // Replaces the delivery, so it must be set before the view is made. It reports once, 4 of 9,
    // then keeps the export running until cancellation is seen. It refers to `cancelSeen` on the
    // test's stack, so the export has to end before the test returns.
    deliver = [&](const WeddingJob &, const QUrl &, const Delivery::ExportOptions &,
                  const std::optional<Delivery::Attempt> &, const DeskServices::Progress &progress,
                  const std::function<bool()> &cancelled) {
        progress(4, 9, QStringLiteral("IMG_0004.JPG"));
        while (!cancelled())
            QThread::msleep(2);
        cancelSeen = true;
        return Delivery::Attempt {};
    };
    WeddingJob shoot = scannedJob(QStringLiteral("shoot"));
    store({ shoot });
    go(DeskRoute::projectPage(shoot.id));
    desk().exportTo(QUrl::fromLocalFile(root()), false, std::nullopt, OriginalFormat {}, false, false,
        XMPLabelPreset::bridgeCN, 0, true);
    // A total of 9 can come only from the scripted delivery, so seeing it means the report has
    // reached the desk.
    ASSERT_TRUE(waitUntil([this] { return desk().total() == 9; }));
    settle();
    ASSERT_TRUE(progress());
    EXPECT_EQ(frameWidth(), 610);
    EXPECT_EQ(progress()->title()->text(), QStringLiteral("复制并校验原片"));
    EXPECT_EQ(progress()->count()->text(), QStringLiteral("4 / 9 个文件"));
    EXPECT_EQ(progress()->button()->text(), QStringLiteral("取消导出"));
    EXPECT_EQ(accessibilityFaults(page()), QStringList());

    QTest::mouseClick(progress()->button(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return !desk().busy(); }));
    EXPECT_TRUE(cancelSeen);
    // The same button pauses a scan, so this checks that cancelling an export does not also leave
    // a pause request behind.
    EXPECT_FALSE(desk().pauseRequested);
}

// The pages are built directly and given their work by hand, with nothing running. Import
// preparation and metadata sync offer no button; the technical refresh does.
TEST_F(ProgressPageTest, OtherTitlesHaveNoButtonAndCountPhotos)
{
    for (const std::optional<BusyWork> work :
        { std::optional(BusyWork::importPreparation), std::optional(BusyWork::metadataSync) }) {
        ProgressPage page(desk(), PreviewCache::shared());
        page.setWork(work);
        EXPECT_EQ(page.title()->text(), rawValue(*work));
        // The page is never shown, so isVisible() would be false for every child; isHidden() tells
        // whether the child itself was hidden.
        EXPECT_TRUE(page.button()->isHidden()) << page.title()->text().toStdString();
        EXPECT_TRUE(page.previews()->isHidden());
    }
    ProgressPage refresh(desk(), PreviewCache::shared());
    refresh.setWork(BusyWork::technicalRefresh);
    EXPECT_EQ(refresh.button()->text(), QStringLiteral("取消补查"));
}

TEST(ScanPreviewModelTest, AGrowingListAppendsRowsAnyOtherChangeStartsOver)
{
    QTemporaryDir dir;
    PreviewDisk disk(dir.filePath(QStringLiteral("cache")));
    // The renderer gives no picture, as only the rows and the signals matter here.
    PreviewCache cache(disk, [](const QString &, int) { return std::optional<QImage>(); });
    ScanPreviewModel model(cache);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    const QUrl a = QUrl::fromLocalFile(QStringLiteral("/p/0.jpg"));
    const QUrl b = QUrl::fromLocalFile(QStringLiteral("/p/1.jpg"));
    model.setPreviews({ a });
    model.setPreviews({ a, b });
    // Going from empty to { a } counts as growth too, so two calls make two insertions and no
    // reset. { b } does not begin with the old list, so it starts over.
    EXPECT_EQ(inserted.size(), 2);
    EXPECT_EQ(reset.size(), 0);
    model.setPreviews({ b });
    EXPECT_EQ(reset.size(), 1);
    EXPECT_EQ(model.data(model.index(0), Qt::AccessibleTextRole), QStringLiteral("1.jpg"));

    // The source is built from the URL alone: both paths are the same, and the size and
    // fingerprint are 0.
    const PreviewSource source = ScanPreviewModel::source(a);
    EXPECT_EQ(source.original, QStringLiteral("/p/0.jpg"));
    EXPECT_EQ(source.scanned, QStringLiteral("/p/0.jpg"));
    EXPECT_EQ(source.modified, -63'114'076'800.0);
    EXPECT_EQ(source.bytes, 0);
    EXPECT_EQ(source.fingerprint, 0u);
}

// Keeps the renders blocked while the grid scrolls from its first cells to its last, then releases
// them and checks which results reach the model.
TEST(ScanPreviewGridTest, CellsLeavingTheViewCancelTheirReads)
{
    QTemporaryDir dir;
    PreviewDisk disk(dir.filePath(QStringLiteral("cache")));
    std::atomic_bool release = false;
    // Each render waits for `release`, so the reads of visible cells stay pending. The flag is
    // declared before the cache and so outlives it.
    PreviewCache cache(disk, [&](const QString &, int) {
        while (!release)
            QThread::msleep(1);
        QImage picture(60, 40, QImage::Format_RGB32);
        picture.fill(Qt::red);
        return std::optional(picture);
    });
    {
        ScanPreviewGrid grid(cache);
        QList<QUrl> previews;
        for (int i = 0; i < 40; ++i)
            previews.append(QUrl::fromLocalFile(dir.filePath(QStringLiteral("%1.jpg").arg(i))));
        grid.previews().setPreviews(previews);
        // Small enough that only a few of the 40 cells fit, which keeps row 39 out of view at
        // first and row 0 out of view after scrolling.
        grid.resize(320, 230);
        grid.show();
        // Grabbing paints the grid at once, and the reads for the cells in view are pending right
        // after it.
        grid.grab();
        EXPECT_GE(grid.cellWidth(), ScanPreviewGrid::minimumCellWidth);
        const QRect cell = grid.visualRect(grid.previews().index(0));
        EXPECT_EQ(cell.height(), ScanPreviewGrid::cellHeight);
        EXPECT_GE(cell.width(), ScanPreviewGrid::minimumCellWidth);

        const QList<int> first = grid.previews().reading();
        ASSERT_FALSE(first.isEmpty());
        EXPECT_TRUE(first.contains(0));
        EXPECT_FALSE(first.contains(39));

        grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
        grid.grab();
        const QList<int> last = grid.previews().reading();
        EXPECT_TRUE(last.contains(39));
        EXPECT_FALSE(last.contains(0)) << "the first cells left the view";

        QList<int> landed;
        // Connected before the release, so no landing is missed.
        QObject::connect(&grid.previews(), &QAbstractItemModel::dataChanged,
            [&](const QModelIndex &from) { landed.append(from.row()); });
        release = true;
        cache.waitForRenders();
        // Finished renders still have to be taken in by the model, so the event loop runs until no
        // read is pending.
        EXPECT_TRUE(QTest::qWaitFor([&] { return grid.previews().reading().isEmpty(); }));
        EXPECT_TRUE(grid.previews().picture(39));
        EXPECT_TRUE(landed.contains(39));
        EXPECT_FALSE(landed.contains(0)) << "a cancelled read never lands on its cell";
    }
    release = true;
    cache.waitForRenders();
}
