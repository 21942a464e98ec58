/*
 * Checks the progress display of a running queue, from plain lookups by operation up to the strip
 * on the library page. The lookups and the bar are tested on their own, without a desk. The strip
 * tests store drafts, hold one file's read at a gate, start the queue and look at the strip while
 * that read is held. The gate has to be set before the queue starts, and opened again before a
 * test can wait for the desk to become idle.
 */
#include "AccessibilityCheck.h"
#include "PageFixture.h"

#include "pages/LibraryPage.h"
#include "pages/ProgressBar.h"
#include "pages/ProgressWork.h"
#include "pages/QueueProgress.h"
#include "shell/ActionButton.h"
#include "workspace/Desk.h"

#include <QTest>

TEST(ProgressWorkTest, ButtonsAndUnitsByOperation)
{
    using A = ProgressAction;
    // An empty optional stands for an operation that offers no button in that place.
    struct Case {
        std::optional<BusyWork> work;
        std::optional<ProgressButton> strip, page;
        QString unit;
    };
    // The strip and the page differ on purpose in the expectations: a scan is stopped from both
    // under different titles, an export is cancelled from the page alone, and import preparation
    // and metadata sync offer nothing to press. Only the exports count in files.
    const Case cases[] = {
        { BusyWork::scan, ProgressButton { "暂停筛选", A::stop }, ProgressButton { "暂停扫描", A::stop },
            "张" },
        { BusyWork::technicalRefresh, ProgressButton { "取消补查", A::stop },
            ProgressButton { "取消补查", A::stop }, "张" },
        { BusyWork::fastExport, {}, ProgressButton { "取消导出", A::cancelExport }, "个文件" },
        { BusyWork::verifiedExport, {}, ProgressButton { "取消导出", A::cancelExport }, "个文件" },
        { BusyWork::importPreparation, {}, {}, "张" },
        { BusyWork::metadataSync, {}, {}, "张" },
        { std::nullopt, {}, {}, "张" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.work ? rawValue(*c.work).toStdString() : "none");
        EXPECT_EQ(ProgressWork::stripButton(c.work), c.strip);
        EXPECT_EQ(ProgressWork::pageButton(c.work), c.page);
        EXPECT_EQ(ProgressWork::unit(c.work), c.unit);
    }
}

// The operations' texts are the busy texts the views show.
TEST(ProgressWorkTest, TheOperationsTexts)
{
    const QStringList texts = { "识别拍摄类型", "扫描底片", "更新主题与技术识别", "极速导出原片",
        "复制并校验原片", "同步标准 XMP 到 Br / LR" };
    QStringList seen;
    // The list is built from all cases in their order, so an added, removed or moved operation
    // fails here as well as a changed text.
    for (BusyWork work : allCases<BusyWork>())
        seen.append(rawValue(work));
    EXPECT_EQ(seen, texts);
}

TEST(ProgressBarTest, BusyUntilATotalThenDoneOverTotal)
{
    QProgressBar bar;
    showProgress(bar, 0, 0);
    EXPECT_EQ(bar.maximum(), 0); // indeterminate
    // A negative total is treated like no total: the 3 done must not turn the bar into a
    // determinate one.
    showProgress(bar, 3, -1);
    EXPECT_EQ(bar.maximum(), 0);
    showProgress(bar, 30, 120);
    EXPECT_EQ(bar.maximum(), 120);
    EXPECT_EQ(bar.value(), 30);
    showProgress(bar, 130, 120); // a count past the total fills the bar rather than keeping an old value
    // QProgressBar ignores a value outside its range, so passing 130 on unclamped would leave the
    // 30 from the call before.
    EXPECT_EQ(bar.value(), 120);
}

namespace {

// Finds the strip through the library page, so a test has to go to the library route before it
// uses strip().
class QueueProgressTest : public PageTest {
protected:
    QueueProgress *strip()
    {
        auto *library = pageAs<LibraryPage>();
        // Null when the current page is not the library; the tests use the result without checking
        // it.
        return library ? library->strip() : nullptr;
    }
};

} // namespace

TEST_F(QueueProgressTest, OneProjectHasNoQueueCountThreeHave)
{
    storeDrafts({ QStringLiteral("solo") });
    // Holding the first photo's read keeps the scan under way for as long as the strip is
    // examined. Set after startQueue, the gate could miss the read.
    reads.gate(QStringLiteral("solo_0001.JPG"));
    go(DeskRoute::library());
    desk().startQueue();
    ASSERT_TRUE(waitUntil([this] { return reads.arrived(QStringLiteral("solo_0001.JPG")); }));
    settle();
    ASSERT_TRUE(strip()->isVisible());
    EXPECT_EQ(strip()->titleText(), QStringLiteral("扫描底片 · solo"));
    // A single project leaves the queue text empty; the next test sees "项目 1/3" with three.
    EXPECT_EQ(strip()->queueText(), QString());
    EXPECT_EQ(strip()->button()->text(), QStringLiteral("暂停筛选"));
    EXPECT_EQ(accessibilityFaults(strip()), QStringList());

    // The bar follows the reported progress: busy without a total, then done over total.
    desk().report(0, 0, QStringLiteral("正在准备底片"));
    EXPECT_EQ(strip()->bar()->maximum(), 0);
    desk().report(2, 3, QStringLiteral("solo_0002.JPG"));
    EXPECT_EQ(strip()->bar()->maximum(), 3);
    EXPECT_EQ(strip()->bar()->value(), 2);
    EXPECT_EQ(strip()->currentText(), QStringLiteral("solo_0002.JPG"));
}

TEST_F(QueueProgressTest, StopEndsTheHeldScanAndNoNextProjectStarts)
{
    storeDrafts({ QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") });
    // The gate is on the second photo, so the stop arrives in the middle of project a, with b and
    // c still waiting.
    reads.gate(QStringLiteral("a_0002.JPG"));
    go(DeskRoute::library());
    desk().startQueue();
    ASSERT_TRUE(waitUntil([this] { return reads.arrived(QStringLiteral("a_0002.JPG")); }));
    settle();
    EXPECT_EQ(strip()->queueText(), QStringLiteral("项目 1/3"));

    // Twice: the second press sets the same flag and cancels the same task again.
    QTest::mouseClick(strip()->button(), Qt::LeftButton);
    QTest::mouseClick(strip()->button(), Qt::LeftButton);
    EXPECT_TRUE(desk().pauseRequested);
    EXPECT_TRUE(desk().busy()); // stopping does not end the operation by itself
    // The held read has to be let go before the wait: the desk is still busy after both presses,
    // and it becomes idle only once the scan can run out.
    reads.open();
    ASSERT_TRUE(waitUntil([this] { return !desk().busy(); }));
    settle();
    // Every read so far must belong to project a; a name from b or c would mean that the queue had
    // moved on after the stop.
    for (const QString &name : reads.names())
        EXPECT_TRUE(name.startsWith(QStringLiteral("a_"))) << name.toStdString();
    EXPECT_FALSE(strip()->isVisible());
}
