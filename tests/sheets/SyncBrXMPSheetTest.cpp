/*
 * Checks which photos a metadata sync can write to, when it may start, and how the sheet passes
 * its switches on to the run. Two table tests cover the counting and the start rule without any
 * window; the rest click through a real sheet on the fixture's desk. For the start test a probe
 * replaces the sync function and holds it at a gate, so the desk stays busy for as long as the
 * test needs. The gate must be shut before the start and opened before waiting for the desk to
 * become idle.
 */
#include "AccessibilityCheck.h"
#include "DeliveryFixture.h"

#include "pages/RulePicker.h"
#include "pages/RuleToggle.h"
#include "sheets/LabelPresetSetting.h"
#include "sheets/SyncBrXMPSheet.h"
#include "shell/ActionButton.h"
#include "shell/LinesLabel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTest>

#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

// The companion is the RAW file beside a JPEG. An unreadable photo is one with an error text; its
// path and companion stay set, so a count of zero can only come from the error.
Photo photoOf(const QString &path, const std::optional<QString> &companion = {}, bool readable = true)
{
    Photo photo;
    photo.path = path;
    if (companion)
        photo.rawCompanion = OriginalFile { *companion, 1, 0 };
    if (!readable)
        photo.error = QStringLiteral("无法读取");
    return photo;
}

// A photo counts by the extension of its own file and by its companion, so a.JPG with a.CR3 gives
// one RAW and one JPEG from a single photo.
TEST(SyncCountsTest, ReadablePhotosByTheirOriginals)
{
    struct Row {
        const char *name;
        QList<Photo> photos;
        SyncCounts counts;
    };
    const QList<Row> rows {
        { "nothing", {}, { 0, 0 } },
        { "JPEGs in any letter case", { photoOf("a.JPG"), photoOf("b.jpeg"), photoOf("c.Jpg") }, { 0, 3 } },
        { "RAW files of each kind", { photoOf("a.CR3"), photoOf("b.nef"), photoOf("c.DNG") }, { 3, 0 } },
        { "a RAW + JPEG pair counts in both", { photoOf("a.JPG", "a.CR3") }, { 1, 1 } },
        { "neither: other formats", { photoOf("a.png"), photoOf("b.HEIC"), photoOf("c.tif") }, { 0, 0 } },
        { "unreadable photos count in neither",
            { photoOf("a.JPG", "a.CR3", false), photoOf("b.DNG", {}, false) }, { 0, 0 } },
    };
    // The photos are keyed by path, so the paths within a row must differ or one would replace the
    // other and lower the count.
    for (const Row &row : rows) {
        QHash<QString, Photo> photos;
        for (const Photo &photo : row.photos)
            photos.insert(photo.path, photo);
        EXPECT_EQ(syncCounts(photos), row.counts) << row.name;
    }
    EXPECT_EQ(syncCountLine({ 2, 7 }), "当前项目可同步：RAW 2 张 · JPG 7 张");
}

// RAW files alone are enough to start; JPEGs count only while they are included. So 0 RAW and 3
// JPEGs cannot start with the switch off, while 2 RAW and 5 JPEGs can.
TEST(SyncCountsTest, WhenTheSyncCanStart)
{
    struct Row {
        SyncCounts counts;
        bool includeJPG;
        bool canStart;
    };
    const QList<Row> rows { { { 0, 0 }, true, false }, { { 0, 3 }, true, true }, { { 0, 3 }, false, false },
        { { 2, 0 }, true, true }, { { 2, 0 }, false, true }, { { 2, 5 }, false, true } };
    for (const Row &row : rows)
        EXPECT_EQ(syncCanStart(row.counts, row.includeJPG), row.canStart)
            << row.counts.raw << " RAW, " << row.counts.jpg << " JPG, JPEGs " << row.includeJPG;
}

// Holds the workspace's sync at a gate and records what it was asked for.
struct SyncProbe {
    // Guards both `holding` and `calls`, which the worker and the test thread share.
    std::mutex mutex;
    std::condition_variable changed;
    bool holding = false;
    QList<Delivery::InPlaceXMPOptions> calls;

    DeskServices::SyncXMP function()
    {
        return [this](const WeddingJob &, const Delivery::InPlaceXMPOptions &options,
                   const DeskServices::Progress &) {
            std::unique_lock lock(mutex);
            // Recorded before the wait, so a call shows up even while it is held. The wait gives
            // up the mutex, which lets recorded() and release() in meanwhile.
            calls.append(options);
            changed.wait(lock, [this] { return !holding; });
            return Delivery::InPlaceXMPResult {};
        };
    }
    void release()
    {
        std::lock_guard lock(mutex);
        holding = false;
        changed.notify_all();
    }
    // Returns a copy made under the lock, so the caller can read it while a run is still adding
    // calls.
    QList<Delivery::InPlaceXMPOptions> recorded()
    {
        std::lock_guard lock(mutex);
        return calls;
    }
};

class SyncBrXMPSheetTest : public DeliveryTest {
protected:
    // Every call makes a new sheet on the same desk, so a second call shows what was remembered
    // from the first.
    std::unique_ptr<SyncBrXMPSheet> shown()
    {
        auto sheet = std::make_unique<SyncBrXMPSheet>(desk());
        sheet->show();
        settle();
        return sheet;
    }
    // Gives the run about 5 s, 500 waits of 10 ms. QTest::qWait keeps the event loop turning,
    // which the desk needs to learn that its run has ended.
    void waitIdle()
    {
        for (int i = 0; i < 500 && desk().busy(); ++i)
            QTest::qWait(10);
        ASSERT_FALSE(desk().busy());
    }

    SyncProbe probed;
};

TEST_F(SyncBrXMPSheetTest, AJPEGOnlyProjectStartsOnlyWhileJPEGsAreWritten)
{
    open(plainJob(3));
    auto sheet = shown();
    EXPECT_EQ(sheet->width(), SyncBrXMPSheet::sheetWidth);
    EXPECT_EQ(sheet->countLine()->text(), "当前项目可同步：RAW 0 张 · JPG 3 张");
    EXPECT_TRUE(sheet->jpgToggle()->isEnabled());
    EXPECT_TRUE(sheet->startButton()->isEnabled());
    // Switching JPEGs off leaves nothing to write, as the project has no RAW file; switching them
    // on again shows that the button follows in both directions.
    QTest::mouseClick(sheet->jpgToggle()->box(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(sheet->startButton()->isEnabled());
    QTest::mouseClick(sheet->jpgToggle()->box(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(sheet->startButton()->isEnabled());
    EXPECT_EQ(accessibilityFaults(sheet.get()).join("\n").toStdString(), "");
}

TEST_F(SyncBrXMPSheetTest, ARAWOnlyProjectKeepsTheJPEGSwitchOnButDisabled)
{
    open(plainJob(2), [](WeddingJob &job) {
        // Decisions are keyed by path, so renaming the photos would orphan the old ones; they are
        // cleared and entered again under the new names.
        job.decisions.clear();
        for (Photo &photo : job.photos) {
            photo.path.replace(QStringLiteral(".JPG"), QStringLiteral(".NEF"));
            job.decisions[photo.path] = ManualChoice::keep;
        }
    });
    auto sheet = shown();
    EXPECT_EQ(sheet->countLine()->text(), "当前项目可同步：RAW 2 张 · JPG 0 张");
    EXPECT_FALSE(sheet->jpgToggle()->isEnabled());
    // Disabled but still checked: with no JPEG present the switch has no effect, and its setting
    // is kept.
    EXPECT_TRUE(sheet->jpgToggle()->box()->isChecked());
    EXPECT_TRUE(sheet->startButton()->isEnabled());
}

TEST_F(SyncBrXMPSheetTest, TheChosenVocabularyIsRememberedThroughCancel)
{
    open(weddingJob());
    auto sheet = shown();
    EXPECT_EQ(sheet->countLine()->text(), "当前项目可同步：RAW 2 张 · JPG 7 张") << "frame 5 is unreadable";
    const QString detected = sheet->detectionSummary();
    // The baseline before any choice: later the same text must return with the suffix added, so it
    // must not carry it already.
    EXPECT_FALSE(detected.endsWith(" · 已记住上次选择"));
    QComboBox *box = sheet->presetPicker()->box();
    const int lightroom = box->findText("Lightroom Classic（色名）");
    ASSERT_GE(lightroom, 0);
    box->setCurrentIndex(lightroom);
    // Setting the index from code does not emit activated(), which Qt keeps for a choice by the
    // user, so the test emits it itself.
    emit box->activated(lightroom);
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(sheet->isVisible());

    auto again = shown();
    EXPECT_EQ(again->labelPreset(), XMPLabelPreset::lightroom);
    EXPECT_EQ(again->presetPicker()->box()->currentText(), "Lightroom Classic（色名）");
    EXPECT_EQ(again->detectionSummary(), detected + " · 已记住上次选择");
    auto *summary = again->findChild<LinesLabel *>("sync-detection-summary");
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->text(), detected + " · 已记住上次选择");
    EXPECT_EQ(preferredLabelPreset().preset, XMPLabelPreset::lightroom) << "the delivery sheet opens on it";
    QTest::keyClick(again.get(), Qt::Key_Escape);
    EXPECT_FALSE(again->isVisible());
}

TEST_F(SyncBrXMPSheetTest, StartingClosesTheSheetThenRunsTheSyncWithTheSwitches)
{
    // Shut before the sheet starts anything, so that the run is still going when the busy text is
    // read and the second sheet opens.
    probed.holding = true;
    sync = probed.function();
    open(weddingJob());
    auto sheet = shown();
    QComboBox *box = sheet->presetPicker()->box();
    const int english = box->findText("Adobe Bridge（英文默认）");
    box->setCurrentIndex(english);
    emit box->activated(english);
    // Flips these three switches and leaves the JPEG one alone. The recorded options must show it:
    // rating 0, no review photos, excluded ones marked as rejected, and JPEGs still included.
    for (RuleToggle *toggle : { sheet->oneStarToggle(), sheet->reviewToggle(), sheet->rejectToggle() })
        QTest::mouseClick(toggle->box(), Qt::LeftButton);
    settle();
    std::optional<bool> shownWhenBusy;
    QObject::connect(&desk(), &Desk::busyChanged, sheet.get(), [&] {
        // Keeps the value from the first busy signal only. The optional also tells a signal that
        // never came from one that came with the sheet hidden.
        if (desk().busy() && !shownWhenBusy)
            shownWhenBusy = sheet->isVisible();
    });

    QTest::mouseClick(sheet->startButton(), Qt::LeftButton);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
    EXPECT_EQ(shownWhenBusy, false) << "the sheet is gone before the run";
    EXPECT_EQ(desk().busy(), "同步标准 XMP 到 Br / LR");

    // A second start while the first runs closes its sheet and does nothing more.
    auto second = shown();
    QTest::mouseClick(second->startButton(), Qt::LeftButton);
    EXPECT_FALSE(second->isVisible());
    probed.release();
    waitIdle();
    const QList<Delivery::InPlaceXMPOptions> calls = probed.recorded();
    // One call although start was pressed twice; the second press met a busy desk and was neither
    // run nor queued.
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].labelPreset, XMPLabelPreset::bridgeEN);
    EXPECT_EQ(calls[0].keepDefaultRating, 0);
    EXPECT_FALSE(calls[0].includeReview);
    EXPECT_TRUE(calls[0].markExcludedReject);
    EXPECT_TRUE(calls[0].includeJPG);
    EXPECT_EQ(preferredLabelPreset().preset, XMPLabelPreset::bridgeEN);
}

TEST_F(SyncBrXMPSheetTest, WithoutAJobNothingCanStart)
{
    // A desk that was never sent to a project. The counts fall to zero, which disables the start
    // and the JPEG switch just as an empty project would.
    Desk idle(probe.services());
    SyncBrXMPSheet sheet(idle);
    sheet.show();
    settle();
    EXPECT_EQ(sheet.countLine()->text(), "当前项目可同步：RAW 0 张 · JPG 0 张");
    EXPECT_FALSE(sheet.startButton()->isEnabled());
    EXPECT_FALSE(sheet.jpgToggle()->isEnabled());
}

} // namespace
