/*
 * Checks exports started from the desk: the options passed on, progress, recording, resuming,
 * cancelling and destruction. Most tests replace the delivery with a fake whose gate keeps a run
 * unfinished, so that the desk can be inspected or edited in the middle of it before the test
 * waits for idle. The last fixture runs the real scan, delivery and XMP writer on generated JPEGs.
 * A run's folder becomes the job's lastDelivery only if the whole project went out without
 * failures and its choices and rules did not change meanwhile.
 */
#include "ReviewJobs.h"
#include "RunFakes.h"

#include "library/ProjectLibrary.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <memory>

namespace {

// Five photos: 1 a kept RAW + JPEG pair, 2 kept by the photographer, 3 excluded, 4 proposed for review,
// 5 proposed for keeping.
WeddingJob deliveryJob()
{
    WeddingJob job = scannedJob("delivery", 5);
    // The companion makes photo 1 count as two files when both formats are exported, and as the
    // only match for RAW.
    job.photos[0].rawCompanion = OriginalFile { "IMG_0001.CR3", 2000, 1 };
    job.decisions
        = { { id(1), ManualChoice::keep }, { id(2), ManualChoice::keep }, { id(3), ManualChoice::exclude } };
    // Counted only when the export includes review photos.
    Proposal review;
    review.state = ProposalState::review;
    job.plan = std::map<QString, Proposal> { { id(4), review }, { id(5), Proposal {} } };
    return job;
}

// The failure is for photo 2, while photo 1 has a digest, so a failed attempt still looks partly
// done. A non-empty failure list is what makes the desk offer retryExport.
Delivery::Attempt attemptIn(const QString &folder, bool withFailure = false)
{
    Delivery::Attempt attempt;
    attempt.location = QUrl::fromLocalFile(folder);
    attempt.hashes = { { id(1), "digest" } };
    if (withFailure)
        attempt.failures = { { id(2), "无法读取原片" } };
    return attempt;
}

class DeskDeliveryTest : public RunTest {
protected:
    std::unique_ptr<Desk> openDesk(const WeddingJob &job = deliveryJob()) { return RunTest::openDesk(job); }
    static void exportKept(Desk &desk, std::optional<QSet<QString>> specific = std::nullopt,
        OriginalFormat format = {}, bool verify = true, bool includeReview = false)
    {
        // The fixed arguments turn on copying existing XMP and writing ratings, with a default
        // keep rating of 2; the options test checks them in the recorded call.
        desk.exportTo(QUrl::fromLocalFile("/deliveries"), includeReview, specific, format, true, true,
            XMPLabelPreset::lightroom, 2, verify);
    }
};

TEST_F(DeskDeliveryTest, PassesTheOptionsAndShowsTitleAndFirstTotalByTheFormatRule)
{
    struct Row {
        const char *name;
        std::optional<QSet<QString>> specific;
        OriginalFormat format;
        bool verify;
        bool includeReview;
        QString title;
        int total;
    };
    // With both formats, photo 1 gives two files and photos 2 and 5 one each, so 4; asking for
    // review photos adds photo 4 and makes 5. RAW alone leaves the CR3, JPG alone leaves 3. The
    // selection counts 2 for photo 1 and 1 for the excluded photo 3. The title depends only on the
    // verify flag.
    const QList<Row> rows {
        { "both counts the pair twice", {}, {}, true, false, "复制并校验原片", 4 },
        { "raw", {}, { OriginalFormat::Kind::raw }, false, false, "极速导出原片", 1 },
        { "jpg", {}, { OriginalFormat::Kind::jpg }, true, false, "复制并校验原片", 3 },
        { "review photos only when asked", {}, {}, true, true, "复制并校验原片", 5 },
        { "exact extension", {}, OriginalFormat::exactly("CR3"), true, false, "复制并校验原片", 1 },
        { "a set of extensions", {}, OriginalFormat::anyOf({ "JPG", "TIF" }), true, false, "复制并校验原片",
            3 },
        { "a selection, whatever its status; an unknown id counts none",
            QSet<QString> { id(1), id(3), "gone.JPG" }, {}, true, false, "复制并校验原片", 3 },
    };
    auto desk = openDesk();
    fakes.deliveryGate.close();
    for (const Row &row : rows) {
        exportKept(*desk, row.specific, row.format, row.verify, row.includeReview);
        // These are the values exportTo sets before it returns; the delivery's own count comes
        // later.
        EXPECT_EQ(desk->busy(), row.title) << row.name;
        EXPECT_EQ(desk->total(), row.total) << row.name;
        EXPECT_EQ(desk->done(), 0) << row.name;
        EXPECT_EQ(desk->current(), "正在准备交付目录") << row.name;
        // Ends this row's run, so that the next export starts from an idle desk.
        desk->cancelExport();
        ASSERT_TRUE(idle(*desk)) << row.name;
    }
    // The first call belongs to the first row, which uses the default options.
    const DeliveryCall call = fakes.deliveries.first();
    EXPECT_EQ(call.job, *desk->job());
    EXPECT_EQ(call.to, QUrl::fromLocalFile("/deliveries"));
    EXPECT_FALSE(call.retry);
    EXPECT_TRUE(call.options.keepPartial) << "a failed file never ends the run";
    EXPECT_TRUE(call.options.copyExistingXMP && call.options.writeRatings);
    EXPECT_EQ(call.options.labelPreset, XMPLabelPreset::lightroom);
    EXPECT_EQ(call.options.keepDefaultRating, 2);
    EXPECT_EQ(fakes.deliveries.last().options.specificIDs, rows.last().specific);
}

TEST_F(DeskDeliveryTest, ProgressReportsReachTheControllerWhileTheRunGoes)
{
    auto desk = openDesk();
    fakes.deliveryGate.close();
    exportKept(*desk);
    // The desk's first total for this job is 4, so 7 can only have come from the delivery's
    // report.
    ASSERT_TRUE(waitUntil([&] { return desk->total() == 7; }))
        << "the delivery's own count replaces the first";
    EXPECT_EQ(desk->current(), "IMG_0001.JPG");
    fakes.deliveryGate.open();
    ASSERT_TRUE(idle(*desk));
}

using Edit = std::function<void(Desk &)>;

TEST_F(DeskDeliveryTest, OutcomesOfARun)
{
    struct Row {
        const char *name;
        bool failure;
        std::optional<QSet<QString>> specific;
        Edit meanwhile;
        bool recorded;
    };
    // Builds an edit that changes a copy of the open job and loads it back. The inner lambda holds
    // its own copy of the change, because it runs long after this call has returned.
    const auto changeJob = [](std::function<void(WeddingJob &)> change) {
        return [change](Desk &desk) {
            WeddingJob job = *desk.job();
            change(job);
            desk.load(job, false);
        };
    };
    // A star does not alter which photos go out, so the run is still recorded. A choice or a rule
    // can alter that, a selection covers only part of the project, and a failure leaves files
    // behind; none of these is recorded.
    const QList<Row> rows {
        { "complete, whole project, unchanged", false, {}, nullptr, true },
        { "a star rating changed meanwhile", false, {}, changeJob([](WeddingJob &j) {
             j.ratings = std::map<QString, int> { { id(5), 4 } };
         }),
            true },
        { "a selection", false, QSet<QString> { id(1) }, nullptr, false },
        { "a choice changed meanwhile", false, {}, [](Desk &d) { d.choices({ id(4) }, ManualChoice::keep); },
            false },
        { "a rule changed meanwhile", false, {}, changeJob([](WeddingJob &j) { j.rules.count = 12; }),
            false },
        { "another project opened meanwhile", false, {}, [](Desk &d) { d.load(deliveryJob(), true); },
            false },
        { "some files failed", true, {}, nullptr, false },
    };
    for (const Row &row : rows) {
        auto desk = openDesk();
        // Taken before the edit runs, because one row opens another project and the library check
        // below is about the delivered one.
        const QUuid project = desk->job()->id;
        const Delivery::Attempt attempt = attemptIn("/deliveries/照片交付-1", row.failure);
        fakes.attempt = attempt;
        // Closed before the export starts, so the edit falls inside the run.
        fakes.deliveryGate.close();
        exportKept(*desk, row.specific);
        if (row.meanwhile)
            row.meanwhile(*desk);
        fakes.deliveryGate.open();
        ASSERT_TRUE(idle(*desk)) << row.name;

        // The folder and the attempt are shown for every row, even where the job does not record
        // them.
        EXPECT_EQ(desk->result(), attempt.location) << row.name;
        EXPECT_EQ(desk->lastAttempt(), attempt) << row.name;
        EXPECT_EQ(bool(desk->retryExport), row.failure) << row.name;
        EXPECT_FALSE(desk->exportTask) << row.name;
        EXPECT_FALSE(desk->error()) << row.name;
        const auto recorded = row.recorded ? std::optional(attempt.location) : std::nullopt;
        EXPECT_EQ(desk->job()->lastDelivery, recorded) << row.name;
        // Writes any change still pending, so that the library can be compared with the desk.
        ASSERT_TRUE(desk->flushPendingSave());
        EXPECT_EQ(ProjectLibrary::load(project).lastDelivery, recorded) << row.name;
        // A star given during the run must survive the recording, which would fail if the run's
        // own older copy of the job were put back.
        if (row.meanwhile && row.recorded) {
            EXPECT_EQ(desk->job()->ratings->at(id(5)), 4) << "the open job is the one updated";
        }
    }
}

TEST_F(DeskDeliveryTest, AResumedRunWorksFromThePartialRunsJobAndAttempt)
{
    auto desk = openDesk();
    // Copied before the rating below, so it is the job as the first run saw it.
    const WeddingJob delivered = *desk->job();
    const Delivery::Attempt partial = attemptIn("/deliveries/a", true);
    fakes.attempt = partial;
    exportKept(*desk, std::nullopt, { OriginalFormat::Kind::jpg });
    ASSERT_TRUE(idle(*desk));
    // Makes the open job differ from the delivered one; the resumed run must use the old value and
    // still leave this star in place.
    desk->setRating(5, { id(2) });

    const Delivery::Attempt complete = attemptIn("/deliveries/a");
    fakes.attempt = complete;
    // Holds the resumed run, so the state during it can be told from the state after it.
    fakes.deliveryGate.close();
    desk->retryExport();
    EXPECT_EQ(desk->lastAttempt(), partial) << "a resumed run keeps the earlier outcome while it goes";
    EXPECT_TRUE(desk->retryExport);
    EXPECT_FALSE(desk->result());
    fakes.deliveryGate.open();
    ASSERT_TRUE(idle(*desk));

    const DeliveryCall call = fakes.deliveries.last();
    EXPECT_EQ(call.job, delivered) << "the job value of the partial run, not the job as it is now";
    EXPECT_EQ(call.retry, partial);
    EXPECT_EQ(call.options.format.kind, OriginalFormat::Kind::jpg);
    EXPECT_FALSE(desk->retryExport);
    EXPECT_EQ(desk->lastAttempt(), complete);
    EXPECT_EQ(desk->job()->lastDelivery, complete.location);
    EXPECT_EQ(desk->job()->ratings->at(id(2)), 5);
}

TEST_F(DeskDeliveryTest, AResumedRunThatThrowsKeepsTheEarlierAttemptAndAction)
{
    auto desk = openDesk();
    const Delivery::Attempt partial = attemptIn("/deliveries/a", true);
    fakes.attempt = partial;
    exportKept(*desk);
    ASSERT_TRUE(idle(*desk));
    // Makes the fake delivery fail with this message instead of returning an attempt.
    fakes.deliveryFailure = "请先恢复上次导出的文件夹，再重试。";
    desk->retryExport();
    ASSERT_TRUE(idle(*desk));
    EXPECT_EQ(desk->error(), "请先恢复上次导出的文件夹，再重试。");
    EXPECT_FALSE(desk->result());
    EXPECT_EQ(desk->lastAttempt(), partial);
    EXPECT_TRUE(desk->retryExport) << "the photographer can try again";

    // A new (not resumed) run clears both at its start, and its failure leaves none.
    fakes.deliveryFailure = "当前没有可导出的照片。";
    exportKept(*desk);
    // Checked before waiting for idle, so it is the start of the run that clears these, not its
    // end.
    EXPECT_FALSE(desk->lastAttempt());
    EXPECT_FALSE(desk->retryExport);
    ASSERT_TRUE(idle(*desk));
    EXPECT_EQ(desk->error(), "当前没有可导出的照片。");
    EXPECT_FALSE(desk->lastAttempt());
}

TEST_F(DeskDeliveryTest, CancellingStopsTheRunWithItsMessage)
{
    auto desk = openDesk();
    desk->cancelExport(); // harmless without a run
    fakes.deliveryGate.close();
    exportKept(*desk);
    ASSERT_TRUE(desk->exportTask);
    desk->stopScan(); // the scan's stop control does not reach a delivery
    EXPECT_FALSE(desk->exportTask->isCanceled());
    desk->cancelExport();
    ASSERT_TRUE(idle(*desk));
    EXPECT_EQ(desk->error(), cancelledDelivery);
    EXPECT_FALSE(desk->result());
    EXPECT_FALSE(desk->lastAttempt());
    EXPECT_FALSE(desk->retryExport);
    EXPECT_FALSE(desk->exportTask);
    EXPECT_EQ(desk->job()->lastDelivery, std::nullopt);
}

TEST_F(DeskDeliveryTest, TheResumeActionDoesNothingOnceTheControllerIsGone)
{
    auto desk = openDesk();
    fakes.attempt = attemptIn("/deliveries/a", true);
    exportKept(*desk);
    ASSERT_TRUE(idle(*desk));
    // A copy, because the desk's own member is destroyed with it. Calling the copy must not touch
    // the dead desk or start a second delivery.
    const std::function<void()> resume = desk->retryExport;
    desk.reset();
    resume();
    EXPECT_EQ(fakes.deliveryCount(), 1);
}

TEST_F(DeskDeliveryTest, DestroyingTheControllerCancelsTheDeliveryAndWaitsForIt)
{
    auto desk = openDesk();
    fakes.deliveryGate.close();
    exportKept(*desk);
    // The run must have reached the gate; a delivery cancelled before it started would leave the
    // destructor nothing to wait for.
    ASSERT_TRUE(waitUntil([&] { return fakes.deliveryGate.arrivals() == 1; }));
    // The gate stays closed, so only the cancellation can end the run. The count is read straight
    // afterwards, which shows that the destructor waited.
    desk.reset();
    EXPECT_EQ(fakes.endedCount(), 1);
}

TEST_F(DeskDeliveryTest, ATaskCancelledBeforeItStartsStillEndsTheRun)
{
    auto desk = openDesk();
    // Every pool thread busy, so the delivery's task waits in the queue when it is cancelled.
    Gate hold;
    hold.close();
    const int threads = QThreadPool::globalInstance()->maxThreadCount();
    // One blocker for each thread the pool may use, so the export that follows can only queue.
    for (int i = 0; i < threads; ++i)
        QThreadPool::globalInstance()->start([&hold] { hold.pass(); });
    exportKept(*desk);
    desk->cancelExport();
    // Opened only after the cancellation, so the delivery's task is already cancelled when a
    // thread becomes free for it.
    hold.open();
    ASSERT_TRUE(idle(*desk));
    EXPECT_EQ(desk->error(), cancelledDelivery);
    // The blockers refer to the local gate, so all of them must have finished before it goes out
    // of scope.
    QThreadPool::globalInstance()->waitForDone();
}

} // namespace

// The real delivery and XMP writer on a small project scanned by the real scan (its reads scripted),
// whose originals are real JPEG files.
class DeskRealDeliveryTest : public QueueTest {
protected:
    // Scans a folder of three JPEGs and keeps every photo.
    std::unique_ptr<Desk> scannedProject()
    {
        const QString folder = sourceFolder("shoot", 3);
        // Puts a real picture under each file name, since the real delivery and XMP writer work on
        // the files themselves.
        for (const QString &name : QDir(folder).entryList(QDir::Files)) {
            QImage picture(64, 48, QImage::Format_RGB32);
            picture.fill(QColor(120, 90, 60));
            EXPECT_TRUE(picture.save(QDir(folder).filePath(name), "JPEG"));
        }
        const WeddingJob job = draftOf(folder);
        store({ job });
        auto desk = std::make_unique<Desk>(services());
        desk->navigate(DeskRoute::projectPage(job.id));
        desk->start();
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this function has
        // to return the desk.
        EXPECT_TRUE(waitUntil([&] { return !desk->busy(); }));
        EXPECT_TRUE(desk->scanFinished());
        desk->choices({ desk->orderedPhotoIDs.begin(), desk->orderedPhotoIDs.end() }, ManualChoice::keep);
        return desk;
    }
    // Exports both formats with verification on and without XMP or ratings. A failed ASSERT leaves
    // only this function, not the test that called it.
    void deliver(Desk &desk)
    {
        desk.exportTo(QUrl::fromLocalFile(m_out.path()), false, std::nullopt, {}, false, false,
            XMPLabelPreset::bridgeCN, 0, true);
        ASSERT_TRUE(waitUntil([&] { return !desk.busy(); }));
        ASSERT_FALSE(desk.error()) << desk.error()->toStdString();
        ASSERT_TRUE(desk.result());
    }
    // Needs a finished run, as it reads the result folder. Names are sorted so that they can be
    // compared as a list.
    static QStringList delivered(const Desk &desk)
    {
        return QDir(desk.result()->toLocalFile() + QStringLiteral("/已筛选"))
            .entryList({ "*.JPG" }, QDir::Files, QDir::Name);
    }

private:
    QTemporaryDir m_out;
};

TEST_F(DeskRealDeliveryTest, ACompleteDeliveryIsStillRecordedAfterReopening)
{
    auto desk = scannedProject();
    const QUuid project = desk->job()->id;
    deliver(*desk);
    EXPECT_EQ(delivered(*desk), QStringList({ "shoot_0001.JPG", "shoot_0002.JPG", "shoot_0003.JPG" }));
    EXPECT_EQ(desk->job()->lastDelivery, desk->result());
    const QUrl folder = *desk->result();
    // No flush beforehand: destroying the desk has to leave the record in the library, where the
    // second desk finds it.
    desk.reset();

    Desk reopened(services());
    reopened.navigate(DeskRoute::projectPage(project));
    ASSERT_TRUE(reopened.job());
    EXPECT_EQ(reopened.job()->lastDelivery, folder);
}

TEST_F(DeskRealDeliveryTest, ADeliveryAfterASyncThatRewroteTheJPEGsDeliversEveryOne)
{
    auto desk = scannedProject();
    // Writes XMP into the JPEG headers, so the originals are no longer the files that were
    // scanned. The delivery below must still accept all three.
    desk->syncXMPInPlace(XMPLabelPreset::bridgeCN, 1, false, false, true);
    ASSERT_TRUE(waitUntil([&] { return !desk->busy(); }));
    ASSERT_FALSE(desk->error());
    ASSERT_TRUE(desk->syncNotice());
    EXPECT_TRUE(desk->syncNotice()->contains("• JPG 头部 XMP 无损写入：3 个"))
        << desk->syncNotice()->toStdString();

    deliver(*desk);
    EXPECT_EQ(delivered(*desk).size(), 3);
    EXPECT_TRUE(desk->lastAttempt()->failures.empty());
}
