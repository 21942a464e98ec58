/*
 * Checks the sync that writes ratings and labels to XMP, first as text and then as a running task.
 * The first test compares the notice and its title for a table of results. The others start a sync
 * through a Desk whose work is done by fakes: closing the fakes' gate holds the sync midway, so
 * that progress, a project switch or destruction can be tested at a known point, and opening it
 * lets the sync finish. Results must be set in the fakes before the sync starts.
 */
#include "ReviewJobs.h"
#include "RunFakes.h"

#include "library/ProjectLibrary.h"
#include "workspace/SyncNotice.h"

#include <QThread>

#include <memory>
#include <thread>

namespace {

// The placeholder takes the rating threshold, which each row fills in with arg().
const QString lastLine
    = "打开 Adobe Bridge 或 Lightroom Classic 进入原目录，左侧按「%1 星及以上」或色标筛选即可直接开修。";

// Lines for JPEGs written, JPEGs skipped and failures appear only when their count is above zero,
// while the RAW line and the closing line are always there. The heading reports an incomplete sync
// only when nothing was written and something failed.
TEST(SyncNoticeTest, LinesOfTheNotice)
{
    struct Row {
        const char *name;
        Delivery::InPlaceXMPResult result;
        XMPLabelPreset preset;
        int rating;
        QStringList lines;
    };
    const QList<Row> rows {
        { "RAW sidecars only: three lines", { 12, 0, 0, 0, {}, {} }, XMPLabelPreset::bridgeCN, 3,
            { "已完成 1 秒同步（标签格式：Adobe Bridge（中文默认））：",
                "• RAW 同名 .xmp 写入 / 更新：12 个（RAW 原片 100% 未改动）", lastLine.arg(3) } },
        { "every line; only the first three warnings", { 1, 2, 4, 5, { "a", "b", "c", "d", "e" }, {} },
            XMPLabelPreset::lightroom, 0,
            { "已完成 1 秒同步（标签格式：Lightroom Classic（色名））：",
                "• RAW 同名 .xmp 写入 / 更新：1 个（RAW 原片 100% 未改动）",
                "• JPG 头部 XMP 无损写入：2 个（图像像素 100% 无损，Bridge 可直接显示）",
                "• 按设置跳过 JPG：4 个", "• 失败：5 个（a；b；c）", lastLine.arg(0) } },
        // Nothing written and photos failed: the heading says the sync did not complete.
        { "nothing written, failures without warnings: empty brackets", { 0, 0, 0, 2, {}, {} },
            XMPLabelPreset::bridgeEN, 1,
            { "1 秒同步未完成（标签格式：Adobe Bridge（英文默认））：",
                "• RAW 同名 .xmp 写入 / 更新：0 个（RAW 原片 100% 未改动）", "• 失败：2 个（）",
                lastLine.arg(1) } },
        { "nothing written, fewer than three warnings, JPEGs skipped", { 0, 0, 3, 2, { "x：坏了", "y" }, {} },
            XMPLabelPreset::bridgeCN, 1,
            { "1 秒同步未完成（标签格式：Adobe Bridge（中文默认））：",
                "• RAW 同名 .xmp 写入 / 更新：0 个（RAW 原片 100% 未改动）", "• 按设置跳过 JPG：3 个",
                "• 失败：2 个（x：坏了；y）", lastLine.arg(1) } },
        // One written file is enough for the sync to have completed.
        { "one JPEG written beside failures", { 0, 1, 0, 4, { "a" }, {} }, XMPLabelPreset::bridgeCN, 1,
            { "已完成 1 秒同步（标签格式：Adobe Bridge（中文默认））：",
                "• RAW 同名 .xmp 写入 / 更新：0 个（RAW 原片 100% 未改动）",
                "• JPG 头部 XMP 无损写入：1 个（图像像素 100% 无损，Bridge 可直接显示）", "• 失败：4 个（a）",
                lastLine.arg(1) } },
        { "nothing to write and nothing failed", { 0, 0, 5, 0, {}, {} }, XMPLabelPreset::bridgeCN, 1,
            { "已完成 1 秒同步（标签格式：Adobe Bridge（中文默认））：",
                "• RAW 同名 .xmp 写入 / 更新：0 个（RAW 原片 100% 未改动）", "• 按设置跳过 JPG：5 个",
                lastLine.arg(1) } },
    };
    for (const Row &row : rows) {
        const QString notice = syncNotice(row.result, row.preset, row.rating);
        EXPECT_EQ(notice, row.lines.join('\n')) << row.name;
        // The title is derived from the finished notice text alone, so changing the wording of the
        // heading can change the title too.
        EXPECT_EQ(syncNoticeTitle(notice),
            row.lines.first().startsWith("1 秒同步未完成") ? "1 秒同步 Br / LR 未完成" : "1 秒同步 Br / LR 完成")
            << row.name;
    }
}

class DeskMetadataSyncTest : public RunTest {
protected:
    // The three flags are, in order, marking excluded photos as rejected, including photos under
    // review and including JPEGs; the first test below reads them back from the recorded options.
    static void sync(Desk &desk) { desk.syncXMPInPlace(XMPLabelPreset::lightroom, 2, true, true, true); }
};

TEST_F(DeskMetadataSyncTest, RunsWithItsTitleAndCountAndPublishesTheNotice)
{
    // Zero photos is a case of its own: the sync must still start, finish and publish a notice.
    for (const int photos : { 3, 0 }) {
        auto desk = openDesk(scannedJob("sync", photos));
        // Closed before the sync starts, so the initial title, count and text can be read before
        // the run ends.
        fakes.syncGate.close();
        fakes.syncResult = { 3, 0, 0, 0, {}, {} };
        sync(*desk);
        EXPECT_EQ(desk->busy(), "同步标准 XMP 到 Br / LR");
        EXPECT_EQ(desk->total(), photos);
        EXPECT_EQ(desk->done(), 0);
        EXPECT_EQ(desk->current(), "正在按格式无损写入星级与色标（RAW 写 .xmp / JPG 写头部元数据）");
        // Neither stop control reaches the sync.
        desk->cancelExport();
        desk->stopScan();
        // The total starts as the number of photos, 3 or 0. Seeing 40 therefore means that
        // progress from the sync arrived, even after both stop calls.
        ASSERT_TRUE(waitUntil([&] { return desk->total() == 40; }));
        EXPECT_EQ(desk->current(), "IMG_0016.JPG");
        fakes.syncGate.open();
        ASSERT_TRUE(idle(*desk));
        EXPECT_EQ(desk->syncNotice(), syncNotice(fakes.syncResult, XMPLabelPreset::lightroom, 2));
        EXPECT_FALSE(desk->error());
    }
    const Delivery::InPlaceXMPOptions options = fakes.syncs.first();
    EXPECT_EQ(options.labelPreset, XMPLabelPreset::lightroom);
    EXPECT_EQ(options.keepDefaultRating, 2);
    EXPECT_TRUE(options.markExcludedReject && options.includeReview && options.includeJPG);
}

// A successful run first provides a notice, so the failing run has something it could wrongly
// clear or replace.
TEST_F(DeskMetadataSyncTest, AFailureLeavesTheEarlierNoticeAndChangesNothing)
{
    auto desk = openDesk(scannedJob("sync"));
    sync(*desk);
    ASSERT_TRUE(idle(*desk));
    const auto notice = desk->syncNotice();
    ASSERT_TRUE(notice);
    // A copy taken between the runs, so a change to the job by the failed one would show.
    const WeddingJob before = *desk->job();
    fakes.syncFailure = "无法读取评分";
    sync(*desk);
    EXPECT_EQ(desk->syncNotice(), notice) << "a new run does not clear the notice at its start";
    ASSERT_TRUE(idle(*desk));
    EXPECT_EQ(desk->error(), "无法读取评分");
    EXPECT_EQ(desk->syncNotice(), notice);
    EXPECT_EQ(*desk->job(), before);
    EXPECT_FALSE(desk->result());
}

TEST_F(DeskMetadataSyncTest, RewrittenJPEGsTakeTheirNewSizeAndDateInTheJobTheyWereWrittenFor)
{
    const WeddingJob job = scannedJob("sync", 3);
    // Path, new size and new date. The path is that of the second photo, so the first can be
    // checked to be untouched.
    const OriginalFile rewritten { id(2), 99999, 12345.0 };
    fakes.syncResult.writtenJPGCount = 1;
    fakes.syncResult.rewritten = { rewritten };

    auto desk = openDesk(job);
    sync(*desk);
    ASSERT_TRUE(idle(*desk));
    const Photo photo = desk->job()->photos[1];
    EXPECT_EQ(photo.size, 99999);
    EXPECT_EQ(photo.modified, 12345.0);
    EXPECT_EQ(desk->job()->photos[0], job.photos[0]);
    // The changed records are saved with a delay, so they are flushed before the stored project is
    // read.
    ASSERT_TRUE(desk->flushPendingSave());
    EXPECT_EQ(ProjectLibrary::load(job.id).photos[1].size, 99999);

    // Another project opened meanwhile keeps its own records.
    fakes.syncGate.close();
    sync(*desk);
    const WeddingJob other = scannedJob("other", 3);
    // The switch happens while the sync is held at the gate, so its result arrives with a
    // different project open and must not touch that one.
    desk->load(other, true);
    fakes.syncGate.open();
    ASSERT_TRUE(idle(*desk));
    EXPECT_EQ(*desk->job(), other);
}

TEST_F(DeskMetadataSyncTest, DestroyingTheControllerWaitsForTheSyncAndKeepsItsRecords)
{
    const WeddingJob job = scannedJob("sync", 2);
    fakes.syncResult.rewritten = { OriginalFile { id(1), 4242, 1.0 } };
    auto desk = openDesk(job);
    fakes.syncGate.close();
    sync(*desk);
    // Waits until the sync has reached the gate; otherwise the desk could be destroyed before the
    // work had begun.
    ASSERT_TRUE(waitUntil([&] { return fakes.syncGate.arrivals() == 1; }));
    // Destroying the desk blocks this thread until the sync ends, so another thread has to open
    // the gate.
    std::thread opener([&] {
        QThread::msleep(50);
        fakes.syncGate.open();
    });
    desk.reset();
    // Checked directly after the reset, so a count of 1 shows that the destructor waited for the
    // sync.
    EXPECT_EQ(fakes.endedCount(), 1) << "the sync is never cut off";
    // A std::thread that is still joinable when destroyed ends the program.
    opener.join();
    // No flush was called here, so the destructor itself must have stored the new size.
    EXPECT_EQ(ProjectLibrary::load(job.id).photos[0].size, 4242);
}

} // namespace
