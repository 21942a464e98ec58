/*
 * Drives the review page in a window, from clicks and drops on its widgets to the state of the
 * desk and the view behind them. Each test opens a copy of a scanned shoot through the fixture,
 * acts on it, and compares. Decisions can be read from the desk at once, but the widgets follow on
 * a later turn of the event loop, so a test has to call settle() before it reads them. The last
 * test also exports real files, from a temporary copy of the originals.
 */
#include "ReviewFixture.h"

#include "AccessibilityCheck.h"
#include "ScopedLocale.h"
#include "model/PhotoStatus.h"
#include "pages/ReviewHeader.h"
#include "pages/ReviewPage.h"
#include "pages/ReviewSidebar.h"
#include "pages/StatusButton.h"
#include "pages/StatusDrop.h"
#include "shell/ActionButton.h"
#include "shell/LinesLabel.h"
#include "shell/MainView.h"
#include "shell/PhotoDrag.h"
#include "shell/Workbench.h"
#include "workspace/Desk.h"

#include <QDir>
#include <QDirIterator>
#include <QMimeData>
#include <QTest>

#include <memory>

namespace {

// The caller owns the payload. Written as *cards(...) inside a call, the temporary lives until the
// whole expression ends, which is long enough for a drop.
std::unique_ptr<QMimeData> cards(const QUuid &job, const QList<QString> &ids)
{
    return std::unique_ptr<QMimeData>(PhotoDrag::payload(job, ids));
}

// Copies a folder with everything in it, each file keeping its modification time: to the delivery the
// copies are the originals the scan saw.
void copyFolder(const QString &from, const QString &to)
{
    for (QDirIterator files(from, QDir::Files, QDirIterator::Subdirectories); files.hasNext();) {
        files.next();
        // The part after `from` is appended to `to` as it is, so both must agree on a trailing
        // slash: from "/a/" to "/b/", "/a/x/1.JPG" becomes "/b/x/1.JPG".
        const QString target = to + files.filePath().mid(from.size());
        QDir().mkpath(QFileInfo(target).path());
        // A failed ASSERT leaves this helper only; the calling test is marked as failed but goes
        // on.
        ASSERT_TRUE(QFile::copy(files.filePath(), target)) << qPrintable(target);
        // A copy may carry the time of the copying, and setFileTime works on an open file, so the
        // copy is opened again to be given the source's time.
        QFile copy(target);
        ASSERT_TRUE(copy.open(QIODevice::ReadWrite));
        ASSERT_TRUE(copy.setFileTime(files.fileInfo().lastModified(), QFileDevice::FileModificationTime));
    }
}

// The buttons from top to bottom as the frame test expects them, compared index by index.
const QList<GalleryStatus> sidebarOrder { GalleryStatus::keep, GalleryStatus::exclude, GalleryStatus::review,
    GalleryStatus::starred, GalleryStatus::all, GalleryStatus::burst, GalleryStatus::similar };

TEST_F(ReviewTest, TheFrameFollowsTheJobAndTheView)
{
    openShoot([](WeddingJob &job) {
        // A target of 100 is out of reach for ten photos, so the button for alternates must show.
        // The change list is set but empty, which has to give "重筛变化 0" rather than no button.
        job.rules.quantity = QuantityMode::target;
        job.rules.count = 100;
        job.rules.note = QStringLiteral("多留合影");
        job.rescreenChanges = QList<SelectionChange>();
    });
    ReviewPage *page = reviewPage();
    ASSERT_TRUE(page);
    ReviewHeader *header = page->header();
    EXPECT_TRUE(header->isVisible());
    EXPECT_EQ(header->items().analysed, QStringLiteral("已分析 10 张"));
    const auto *unreadable = page->findChild<LinesLabel *>(QStringLiteral("header-unreadable"));
    EXPECT_TRUE(unreadable->isVisible());
    EXPECT_EQ(unreadable->text(), QStringLiteral("1 张读取失败"));
    EXPECT_TRUE(page->findChild<ActionButton *>(QStringLiteral("header-fill"))->isVisible());
    EXPECT_EQ(page->findChild<ActionButton *>(QStringLiteral("rescreen-changes"))->text(),
        QStringLiteral("重筛变化 0"));
    EXPECT_TRUE(header->noteMenuPlace()->isVisible());
    EXPECT_FALSE(page->findChild<ActionButton *>(QStringLiteral("reveal-delivery"))->isVisible());
    EXPECT_TRUE(page->momentBarPlace()->isVisible()) << "the shoot is a wedding";

    EXPECT_EQ(page->sidebar()->width(), ReviewSidebar::fixedWidth);
    // An ASSERT, because the loop below uses the same index for both lists.
    ASSERT_EQ(page->sidebar()->statusButtons().size(), sidebarOrder.size());
    for (qsizetype i = 0; i < sidebarOrder.size(); ++i) {
        const StatusButton *button = page->sidebar()->statusButtons()[i];
        SCOPED_TRACE(qPrintable(button->objectName()));
        EXPECT_EQ(button->status(), sidebarOrder[i]);
        EXPECT_EQ(button->objectName(), QStringLiteral("status-") + rawValue(sidebarOrder[i]));
        EXPECT_EQ(button->accessibleName(), statusLook(sidebarOrder[i]).title);
        // A newly opened review page starts on the kept photos.
        EXPECT_EQ(button->isChecked(), sidebarOrder[i] == GalleryStatus::keep);
        // QString::number never groups digits while the button does, so the two agree only for
        // counts below a thousand, as in this small shoot.
        EXPECT_EQ(button->countText(), QString::number(desk().count(sidebarOrder[i])));
    }
    EXPECT_EQ(statusButton(GalleryStatus::all)->accessibleName(), QStringLiteral("全部已筛选"));
    // The loop compares the buttons with the desk; this number and the burst size below tie the
    // desk's counts to the shoot itself.
    EXPECT_EQ(statusButton(GalleryStatus::all)->countText(), QStringLiteral("10"));
    EXPECT_EQ(desk().count(GalleryStatus::burst), Shoot::burst.size());
    EXPECT_EQ(page->galleryPane()->objectName(), QStringLiteral("gallery-pane"));
    EXPECT_TRUE(page->galleryPane()->isVisible());
    const QStringList faults = accessibilityFaults(page);
    EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join(u'\n'));

    view().setShowSidebar(false);
    settle();
    EXPECT_FALSE(page->sidebar()->isVisible());
    // Hiding the sidebar must leave the gallery in place.
    EXPECT_TRUE(page->galleryPane()->isVisible());
    view().setShowSidebar(true);
    settle();
    EXPECT_TRUE(page->sidebar()->isVisible());
}

TEST_F(ReviewTest, AStatusClickStartsFromAnUnfilteredGallery)
{
    openShoot();
    desk().setTopic(Topic::untagged);
    desk().setFileFormatFilter(QStringLiteral("JPG"));
    settle();
    // Read after settle(), so that the queries caused by the two filters above are over and only
    // those of the click are counted.
    const int queries = desk().galleryQueries;
    QTest::mouseClick(statusButton(GalleryStatus::exclude), Qt::LeftButton);
    settle();
    EXPECT_EQ(desk().filter(), GalleryStatus::exclude);
    EXPECT_FALSE(desk().topic());
    EXPECT_FALSE(desk().fileFormatFilter());
    EXPECT_EQ(desk().galleryQueries, queries + 1) << "the window asks for the gallery once after the click";
    EXPECT_TRUE(statusButton(GalleryStatus::exclude)->isChecked());
    EXPECT_FALSE(statusButton(GalleryStatus::keep)->isChecked());

    // The selected status again: the facet filters still go, and it stays selected.
    desk().setQuery(QStringLiteral("grey"));
    // Text and rating this time, topic and file format in the first round: between them the two
    // clicks show all four filters being cleared.
    desk().setMinimumRating(2);
    settle();
    QTest::mouseClick(statusButton(GalleryStatus::exclude), Qt::LeftButton);
    settle();
    EXPECT_EQ(desk().filter(), GalleryStatus::exclude);
    EXPECT_TRUE(desk().query().isEmpty());
    EXPECT_EQ(desk().minimumRating(), 0);
    EXPECT_TRUE(statusButton(GalleryStatus::exclude)->isChecked());
}

TEST_F(ReviewTest, CardsDroppedOnTheStatusButtons)
{
    // The one rated photo, needed at the end to show that a drop on "已评级" leaves existing stars
    // alone.
    const WeddingJob job = openShoot([](WeddingJob &job) { job.ratings = { { Shoot::square, 3 } }; });
    // This timer never calls back, so a notice stays until the test removes it and cannot vanish
    // between two checks.
    view().setNoticeTimer([](std::chrono::milliseconds, std::function<void()>) {});

    // Three cards on "已保留": all kept, one notice for three, and they leave the selection.
    view().setMarked({ Shoot::landscape, Shoot::grey });
    auto dropped
        = drop(GalleryStatus::keep, *cards(job.id, { Shoot::landscape, Shoot::portrait, Shoot::panorama }));
    EXPECT_TRUE(dropped.entered);
    EXPECT_TRUE(dropped.dropped);
    // Only one of the three dropped cards was marked, so the decision follows the cards in the
    // payload, not the marks in the view.
    for (const QString &id : { Shoot::landscape, Shoot::portrait, Shoot::panorama })
        EXPECT_EQ(desk().statusByID.value(id), GalleryStatus::keep) << qPrintable(id);
    EXPECT_EQ(view().batchNotice(), QStringLiteral("已批量保留 3 张 · 按 Ctrl+Z 可撤销"));
    // Landscape was dropped and leaves the marks; grey was marked but not dropped and stays.
    EXPECT_EQ(view().marked(), QSet<QString>({ Shoot::grey }));
    // Cleared by hand because the timer never fires; otherwise the next check could not tell
    // whether the single card raised a notice.
    view().setBatchNotice(std::nullopt);

    // One card is decided without a notice.
    dropped = drop(GalleryStatus::exclude, *cards(job.id, { Shoot::grey }));
    EXPECT_TRUE(dropped.dropped);
    EXPECT_EQ(desk().statusByID.value(Shoot::grey), GalleryStatus::exclude);
    EXPECT_FALSE(view().batchNotice());

    // Refused, already as the drag enters, and nothing changes: another project's card, a single
    // unreadable card, and any card on the buttons that are no decision.
    const QHash<QString, GalleryStatus> before = desk().statusByID;
    // Kept in a variable because two separate drops use it, one for each answer.
    const std::unique_ptr<QMimeData> otherProject = cards(QUuid::createUuid(), { Shoot::square });
    EXPECT_FALSE(drop(GalleryStatus::review, *otherProject).entered);
    EXPECT_FALSE(drop(GalleryStatus::review, *otherProject).dropped);
    const ReviewTest::Dropped unreadable = drop(GalleryStatus::review, *cards(job.id, { Shoot::truncated }));
    EXPECT_FALSE(unreadable.entered || unreadable.dropped);
    // These three select a view of the gallery and are no status a photo can be given by a drop.
    for (GalleryStatus status : { GalleryStatus::all, GalleryStatus::burst, GalleryStatus::similar }) {
        const ReviewTest::Dropped refused = drop(status, *cards(job.id, { Shoot::square }));
        EXPECT_FALSE(refused.entered || refused.dropped) << qPrintable(rawValue(status));
    }
    // One comparison covers all the refused drops above: no photo's status may have moved.
    EXPECT_EQ(desk().statusByID, before);
    // Asked directly with an empty job, since the open page has one and a drop on it could not
    // reach this case.
    EXPECT_TRUE(statusDropPhotos(GalleryStatus::keep, std::nullopt, desk().photos(),
        PhotoDrag::items(*cards(job.id, { Shoot::square })))
                    .isEmpty())
        << "without a job every drop is refused";

    // "已评级" stars the unrated card only; rated ones keep their stars, and a drop of rated cards alone
    // is accepted all the same.
    EXPECT_TRUE(drop(GalleryStatus::starred, *cards(job.id, { Shoot::square, Shoot::portrait })).dropped);
    // Square keeps its 3 stars, while the unrated portrait gets 1.
    EXPECT_EQ(rating(*desk().job(), Shoot::square), 3);
    EXPECT_EQ(rating(*desk().job(), Shoot::portrait), 1);
    // A copy of the whole job, so that the comparison after the next drop notices any change and
    // not just one to the stars.
    const WeddingJob starred = *desk().job();
    EXPECT_TRUE(drop(GalleryStatus::starred, *cards(job.id, { Shoot::square })).dropped);
    EXPECT_EQ(*desk().job(), starred);

    // The counts follow on the next turn.
    settle();
    EXPECT_EQ(statusButton(GalleryStatus::starred)->countText(),
        QString::number(desk().count(GalleryStatus::starred)));
    EXPECT_EQ(statusButton(GalleryStatus::exclude)->countText(),
        QString::number(desk().count(GalleryStatus::exclude)));
}

TEST_F(ReviewTest, TheBatchNoticeClearsItselfUnlessReplaced)
{
    openShoot();
    // A recorded timer: nothing runs until the test calls fire(), so the order in which notices
    // run out is under its control.
    struct Timer {
        std::chrono::milliseconds delay;
        std::function<void()> fire;
    };
    QList<Timer> timers;
    // Each notice appends one timer, so the index in the list follows the order of the notices: 0
    // for the batch, 1 for the newer text, 2 and 3 for the pair of equal texts.
    view().setNoticeTimer([&timers](std::chrono::milliseconds delay, std::function<void()> fire) {
        timers.append({ delay, fire });
    });

    // Three ids, one of them unreadable: two are decided, the notice counts three.
    view().setMarked({ Shoot::burst[0], Shoot::burst[1], Shoot::burst[2], Shoot::truncated });
    view().change({ Shoot::burst[0], Shoot::burst[1], Shoot::truncated }, ManualChoice::review);
    EXPECT_EQ(desk().statusByID.value(Shoot::burst[0]), GalleryStatus::review);
    EXPECT_EQ(desk().statusByID.value(Shoot::burst[1]), GalleryStatus::review);
    EXPECT_EQ(view().batchNotice(), QStringLiteral("已批量送待复核 3 张 · 按 Ctrl+Z 可撤销"));
    // The unreadable photo leaves the marks together with the two that were decided; only the one
    // that was not passed to change() remains.
    EXPECT_EQ(view().marked(), QSet<QString>({ Shoot::burst[2] }));
    ASSERT_EQ(timers.size(), 1);
    EXPECT_EQ(timers[0].delay, std::chrono::milliseconds(2400));

    // A newer notice outlives the older one's timer and goes with its own.
    view().flashBatchNotice(QStringLiteral("已批量排除 2 张 · 按 Ctrl+Z 可撤销"));
    // The older timer finds another text than its own and must leave it alone.
    timers[0].fire();
    EXPECT_EQ(view().batchNotice(), QStringLiteral("已批量排除 2 张 · 按 Ctrl+Z 可撤销"));
    timers[1].fire();
    EXPECT_FALSE(view().batchNotice());

    // The same text flashed again is cleared by the first timer: the test is by text alone.
    view().flashBatchNotice(QStringLiteral("同一条"));
    view().flashBatchNotice(QStringLiteral("同一条"));
    timers[2].fire();
    EXPECT_FALSE(view().batchNotice());
    // The second timer of the pair finds no notice any more and must change nothing.
    timers[3].fire();
    EXPECT_FALSE(view().batchNotice());

    // One photo: decided, no notice, out of the selection.
    view().change({ Shoot::burst[2] }, ManualChoice::exclude);
    EXPECT_EQ(desk().statusByID.value(Shoot::burst[2]), GalleryStatus::exclude);
    // Still the four from the notices above: deciding a single photo started no timer.
    EXPECT_EQ(timers.size(), 4);
    EXPECT_TRUE(view().marked().isEmpty());
}

TEST_F(ReviewTest, StatusCountsReadInTheUsersLocale)
{
    // Set before the shoot is opened, so that the page writes its counts under this locale from
    // the start.
    const ScopedLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    openShoot([](WeddingJob &job) {
        // Starts at the number of photos already there, so that the job ends with exactly 12345.
        for (qsizetype i = job.photos.size(); i < 12345; ++i) {
            Photo photo;
            // The number is padded with zeros to five digits: 10 gives IMG_00010.JPG.
            photo.path = QStringLiteral("many/IMG_%1.JPG").arg(i, 5, 10, QLatin1Char('0'));
            // Each added photo gets an input with the same path, so the two lists grow together.
            job.inputs.append(InputPhoto { .path = photo.path });
            job.photos.append(photo);
        }
    });
    // The same total appears in both places: grouped on the sidebar's button, in plain digits in
    // the header.
    EXPECT_EQ(statusButton(GalleryStatus::all)->countText(), QStringLiteral("12,345"));
    EXPECT_EQ(reviewPage()->header()->items().analysed, QStringLiteral("已分析 12345 张"));
}

TEST_F(ReviewTest, TheHeaderOpensTheFillAndChangesSheets)
{
    openShoot([](WeddingJob &job) {
        job.rules.quantity = QuantityMode::target;
        job.rules.count = 100;
        job.rescreenChanges = QList<SelectionChange> { { Shoot::grey, QStringLiteral("已保留"),
            QStringLiteral("已排除"), std::nullopt, QStringLiteral("画面偏灰") } };
    });
    // Computed from the desk's own count, so the test does not depend on how many photos the scan
    // kept.
    const int missing = 100 - desk().count(GalleryStatus::keep);
    auto *fill = reviewPage()->findChild<ActionButton *>(QStringLiteral("header-fill"));
    ASSERT_TRUE(fill->isVisible());
    EXPECT_EQ(fill->text(), QStringLiteral("离目标差 %1 张 · 查看备选").arg(missing));
    // The distance is shown once: while the button carries it, the plain text stays hidden.
    EXPECT_FALSE(reviewPage()->findChild<LinesLabel *>(QStringLiteral("header-notice"))->isVisible());
    QTest::mouseClick(fill, Qt::LeftButton);
    ASSERT_TRUE(view().fillRequest());
    EXPECT_EQ(view().fillRequest()->count, missing);
    EXPECT_FALSE(view().fillRequest()->moment);
    const QUuid first = view().fillRequest()->id;
    // The request is taken away before the second click, so that finding one afterwards proves the
    // click made it.
    view().setFillRequest(std::nullopt);
    QTest::mouseClick(fill, Qt::LeftButton);
    ASSERT_TRUE(view().fillRequest());
    EXPECT_NE(view().fillRequest()->id, first) << "each request opens the sheet afresh";
    view().setFillRequest(std::nullopt);

    auto *changes = reviewPage()->findChild<ActionButton *>(QStringLiteral("rescreen-changes"));
    EXPECT_EQ(changes->text(), QStringLiteral("重筛变化 1"));
    QTest::mouseClick(changes, Qt::LeftButton);
    EXPECT_TRUE(view().showingChanges());
    view().setShowingChanges(false);
}

// The header keeps one height whether the distance to the target is the button that opens the fill sheet,
// gold text, or nothing: the page below it never jumps.
TEST_F(ReviewTest, TheHeaderKeepsOneHeight)
{
    openShoot([](WeddingJob &job) {
        job.rules.quantity = QuantityMode::target;
        // A target of 2 lets the loop below pass through all three looks: 3 kept is one too many
        // and shows text, 2 meets the target and shows nothing, 1 is one short and shows the
        // button.
        job.rules.count = 2;
    });
    auto *header = reviewPage()->header();
    const auto *fill = header->findChild<ActionButton *>(QStringLiteral("header-fill"));
    const auto *notice = header->findChild<LinesLabel *>(QStringLiteral("header-notice"));
    const int height = header->height();
    QSet<QString> seen;
    // A copy of the ids, because every exclusion in the loop changes the gallery they come from.
    const QList<QString> kept = desk().galleryIDs();
    // Each pass looks first and excludes afterwards, so three photos are the fewest with which the
    // look for 1 kept is still recorded.
    ASSERT_GE(kept.size(), 3);
    for (const QString &id : kept) {
        seen.insert(fill->isVisible() ? QStringLiteral("button")
                : notice->isVisible() ? QStringLiteral("text")
                                      : QStringLiteral("none"));
        // Compared with the height before any exclusion, so small steps cannot add up unnoticed.
        EXPECT_EQ(header->height(), height) << qPrintable(id);
        desk().choices({ id }, ManualChoice::exclude);
        settle();
    }
    EXPECT_EQ(
        seen, QSet<QString>({ QStringLiteral("button"), QStringLiteral("text"), QStringLiteral("none") }));
}

TEST_F(ReviewTest, TheLockComparisonButton)
{
    openShoot();
    // Looks the button up anew at each use instead of holding a pointer across changes of the
    // page.
    auto lock = [this] { return reviewPage()->findChild<ActionButton *>(QStringLiteral("lock-comparison")); };
    EXPECT_FALSE(lock()->isVisible());
    QTest::mouseClick(statusButton(GalleryStatus::burst), Qt::LeftButton);
    settle();
    ASSERT_TRUE(lock()->isVisible());
    // Visible in the burst view but disabled, as nothing is marked yet that could be compared.
    EXPECT_FALSE(lock()->isEnabled());
    EXPECT_EQ(lock()->toolTip(), QStringLiteral("对比选中的照片（Y）"));

    view().setMarked({ Shoot::burst[2], Shoot::burst[1] });
    // The anchor decides which of the marked photos becomes the reference; the other marked one
    // becomes the candidate.
    view().setSelectionAnchor(Shoot::burst[2]);
    settle();
    ASSERT_TRUE(lock()->isEnabled());
    QTest::mouseClick(lock(), Qt::LeftButton);
    ASSERT_TRUE(view().comparison());
    EXPECT_EQ(view().comparison()->reference, Shoot::burst[2]);
    EXPECT_EQ(view().comparison()->candidates, QList<QString>({ Shoot::burst[1] }));
    // The comparison is closed again before the test goes on to the other filters.
    view().setComparison(std::nullopt);

    desk().setFilter(GalleryStatus::similar);
    settle();
    EXPECT_TRUE(lock()->isVisible());
    desk().setFilter(GalleryStatus::all);
    settle();
    EXPECT_FALSE(lock()->isVisible());
}

// A real delivery whose kept original went missing: it can be retried and its folder shown; once the
// file is back, the retry completes it.
TEST_F(ReviewTest, ADeliveryWithAMissingOriginalAndItsRetry)
{
    // Holds the copied originals and the delivery; QTemporaryDir removes both when it goes out of
    // scope. The copy is needed because the test moves an original away.
    QTemporaryDir work;
    // The slash at the end matters: copyFolder and the path of the missing original both append to
    // this string directly.
    const QString sources = work.filePath(QStringLiteral("shoot/"));
    copyFolder(Shoot::review().job.root.toLocalFile(), sources);
    openShoot([&sources](WeddingJob &job) {
        // Without the new root the export would read the shoot's own folder, and moving the copied
        // file away would have no effect.
        job.root = QUrl::fromLocalFile(sources);
        // Manual decisions keep these three whatever the scan chose, so the photo that goes
        // missing is sure to be part of the delivery.
        for (const QString &id : { Shoot::landscape, Shoot::portrait, Shoot::rawPair })
            job.decisions[id] = ManualChoice::keep;
        // Every other item of the header too.
        job.rules.quantity = QuantityMode::target;
        job.rules.count = 100;
        job.rules.note = QStringLiteral("多留合影");
        job.rescreenChanges = QList<SelectionChange>(12);
    });
    const QString original = sources + Shoot::portrait;
    // Renamed rather than deleted, so that the very same file, with its modification time, can
    // come back for the retry.
    ASSERT_TRUE(QFile::rename(original, original + QStringLiteral(".away")));
    const QString destination = work.filePath(QStringLiteral("交付"));
    QDir().mkpath(destination);

    desk().exportTo(QUrl::fromLocalFile(destination), false, std::nullopt, OriginalFormat {}, false, false,
        XMPLabelPreset::bridgeCN, 0, false);
    // Idle alone is not enough: the checks below need the review page to be the current one again.
    ASSERT_TRUE(waitUntil([this] { return !desk().busy() && reviewPage(); }));
    // A missing original does not prevent a result, so the desk must have a folder here; its error
    // text is printed if it does not.
    ASSERT_TRUE(desk().result()) << qPrintable(desk().error().value_or(QString()));
    settle();
    auto retry = [this] { return reviewPage()->findChild<ActionButton *>(QStringLiteral("retry-export")); };
    auto reveal
        = [this] { return reviewPage()->findChild<ActionButton *>(QStringLiteral("reveal-delivery")); };
    ASSERT_TRUE(retry()->isVisible());
    ASSERT_TRUE(desk().lastAttempt());
    // Collected as "file: reason" so that a wrong number of failures prints which files failed and
    // why.
    QStringList failures;
    for (const auto &[file, failure] : desk().lastAttempt()->failures)
        failures.append(file + QStringLiteral(": ") + failure);
    EXPECT_EQ(failures.size(), 1) << qPrintable(failures.join(u'\n'));
    EXPECT_EQ(retry()->text(), QStringLiteral("重试失败的 1 个文件"));
    EXPECT_EQ(reveal()->text(), QStringLiteral("查看未完成交付"));
    EXPECT_EQ(reveal()->symbol(), QStringLiteral("exclamationmark.circle"));
    const QStringList faults = accessibilityFaults(reviewPage());
    EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join(u'\n'));
    // The whole header fits the smallest window, the window never widens: there the delivery's buttons
    // show their symbols alone, so that the counts stay whole.
    EXPECT_LE(reviewPage()->minimumSizeHint().width(), MainView::minimumWidth);
    // At the starting size both buttons still show their text, so the change after the resize is
    // due to the narrow window.
    EXPECT_FALSE(retry()->symbolOnly());
    EXPECT_FALSE(reveal()->symbolOnly());
    view().resize(MainView::minimumWidth, MainView::minimumHeight);
    settle();
    EXPECT_TRUE(retry()->symbolOnly());
    EXPECT_TRUE(reveal()->symbolOnly());
    // With the title gone from the button, the tooltip has to carry it.
    EXPECT_EQ(reveal()->shownToolTip(), QStringLiteral("查看未完成交付"));
    for (const char *name : { "header-analysed", "header-quantity", "header-unreadable" }) {
        const auto *text = reviewPage()->findChild<LinesLabel *>(QString::fromUtf8(name));
        // One line equal to the whole text means that the label was neither wrapped nor cut short.
        EXPECT_EQ(text->lines(), QStringList({ text->text() })) << name;
    }
    // Back to the default size, which must bring the titles back, so the switch works in both
    // directions.
    view().resize(Workbench::defaultWidth, Workbench::defaultHeight);
    settle();
    EXPECT_FALSE(reveal()->symbolOnly());
    QTest::mouseClick(reveal(), Qt::LeftButton);
    // Exactly one entry: the click shows the delivery folder once, and nothing was shown before
    // it.
    EXPECT_EQ(revealed, QList<QUrl>({ *desk().result() }));

    ASSERT_TRUE(QFile::rename(original + QStringLiteral(".away"), original));
    QTest::mouseClick(retry(), Qt::LeftButton);
    EXPECT_FALSE(desk().busy()) << "the retry starts on the next turn, after the click";
    // The desk is also idle before the retry begins, so waiting for that alone could end at once.
    // The failures have to be gone as well, and they still hold the old entry until the retry has
    // done its work.
    ASSERT_TRUE(waitUntil(
        [this] { return desk().lastAttempt()->failures.empty() && !desk().busy() && reviewPage(); }));
    settle();
    ASSERT_TRUE(desk().lastAttempt());
    EXPECT_TRUE(desk().lastAttempt()->failures.empty());
    EXPECT_FALSE(retry()->isVisible());
    // With no failures left, the button returns to the title and seal of a complete delivery.
    EXPECT_EQ(reveal()->text(), QStringLiteral("查看上次交付"));
    EXPECT_EQ(reveal()->symbol(), QStringLiteral("checkmark.seal"));
    // The result must still name a folder that exists after the retry.
    EXPECT_TRUE(QFileInfo::exists(desk().result()->toLocalFile()));
}

} // namespace
