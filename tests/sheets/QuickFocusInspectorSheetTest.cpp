/*
 * Runs the inspector sheet over a desk that lists the excluded photos of a stored project. Keys
 * and button clicks go to the sheet; its decision callback records each choice and passes it on to
 * the desk, which changes the very list the sheet steps through. Details arrive asynchronously
 * through a preview cache whose decoder the tests can hold, release or make fail, so a test
 * decides when a picture comes. The last test does without the fixture's sheet and uses a desk
 * with no project open.
 */
#include "sheets/QuickFocusInspectorSheet.h"

#include "imaging/PreviewCache.h"
#include "imaging/PreviewDisk.h"
#include "model/GalleryStatus.h"
#include "sheets/InspectorPane.h"
#include "shell/ActionButton.h"
#include "shell/LinesLabel.h"
#include "workspace/Desk.h"

#include "DeskFixture.h"
#include "GatedDecoder.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// The inspector over a real controller on a stored project of four photos, reading its details through
// a decoder the test holds.
class InspectorTest : public DeskTest {
protected:
    // Photo 0 gets two faces that differ only in x, 0.6 for the first and 0.1 for the second. The
    // job is stored here, before a desk exists, and kept in m_job so that ids and file paths can
    // be looked up later.
    InspectorTest()
    {
        WeddingJob job = scannedJob(QStringLiteral("inspect"), 4);
        Face left;
        left.x = 0.6;
        left.y = 0.4;
        left.w = 0.2;
        left.h = 0.2;
        Face right = left;
        right.x = 0.1;
        job.photos[0].faces = { left, right };
        job.photos[0].width = 4000;
        job.photos[0].height = 3000;
        store({ job });
        m_job = job;
    }

    // The order matters: the sheet goes first so that nothing new is asked for, then held decodes
    // are let go, since waiting for renders while one still stands at the gate would not end.
    ~InspectorTest() override
    {
        m_sheet.reset();
        m_decoder.releaseAll();
        m_cache.waitForRenders();
    }

    // Built on first use, so that a test can still store a changed job beforehand. The filter on
    // excluded photos makes the gallery list shrink when a decision gives a photo another status.
    Desk &desk()
    {
        if (!m_desk) {
            m_desk = std::make_unique<Desk>(probe.services());
            m_desk->navigate(DeskRoute::projectPage(m_job.id));
            m_desk->setFilter(GalleryStatus::exclude);
        }
        return *m_desk;
    }

    // Replaces the sheet of an earlier call. The path is set to the id explicitly because the
    // recorded decisions are compared by it.
    QuickFocusInspectorSheet &open(const QString &id)
    {
        Photo photo = desk().photos().value(id);
        photo.path = id;
        m_sheet = std::make_unique<QuickFocusInspectorSheet>(
            desk(), photo,
            [this](const Photo &photo, ManualChoice choice) {
                // Recorded first, then really applied: without the call to the desk the list and
                // the status texts would stay as they were.
                decisions.append({ photo.path, choice });
                desk().choices({ photo.path }, choice);
            },
            m_cache);
        m_sheet->show();
        m_sheet->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_sheet.get()));
        return *m_sheet;
    }

    QString id(int index) const { return m_job.photos[index].path; }
    // The decoder's gate goes by this full path, not by the id, which is relative to the project's
    // root.
    QString file(int index) const { return m_job.root.toLocalFile() + id(index); }

    // Gives photo `index` a row of `count` small faces side by side, before the workspace opens.
    void crowd(int index, int count)
    {
        QList<Face> faces;
        for (int n = 0; n < count; ++n) {
            Face face;
            // Face n begins at 0.04 n and is 0.03 wide, so neighbours leave a gap of 0.01. The
            // last of 24 ends at 0.04 × 23 + 0.03 = 0.95; more than 25 faces would run past the
            // picture's edge at 1.
            face.x = 0.04 * n;
            face.y = 0.5;
            face.w = 0.03;
            face.h = 0.03;
            faces.append(face);
        }
        m_job.photos[index].faces = faces;
        store({ m_job });
    }

    QList<std::pair<QString, ManualChoice>> decisions;
    // Declared ahead of the cache, which takes its function: it is built before the cache and
    // outlives it.
    GatedDecoder m_decoder;

private:
    WeddingJob m_job;
    // The order of these members is needed: the directory gives the disk its path, and the disk
    // goes into the cache. Destruction runs the other way, so the sheet and the desk are gone
    // before the cache, and the directory is removed after the disk.
    QTemporaryDir m_dir;
    PreviewDisk m_disk { m_dir.filePath(QStringLiteral("cache")),
        [](const QString &) { return std::optional<qint64>(qint64(1) << 40); } };
    PreviewCache m_cache { m_disk, m_decoder.function() };
    std::unique_ptr<Desk> m_desk;
    std::unique_ptr<QuickFocusInspectorSheet> m_sheet;
};

} // namespace

TEST_F(InspectorTest, ShowsThePhotoItsFacesAndItsDetail)
{
    QuickFocusInspectorSheet &sheet = open(id(0));
    EXPECT_EQ(sheet.width(), 760);
    EXPECT_EQ(sheet.titleLabel()->text(), QStringLiteral("100% 局部眼部 / 焦点验片窗 · ") + id(0));
    EXPECT_EQ(sheet.statusLabel()->text(), QStringLiteral("当前状态：已排除 · 暂无技术疑点说明"));
    EXPECT_TRUE(sheet.faceRow()->isVisible());
    ASSERT_EQ(sheet.faceButtons().size(), 2);
    EXPECT_EQ(sheet.faceButtons()[0]->text(), QStringLiteral("第1人"));
    EXPECT_TRUE(sheet.faceButtons()[0]->prominent());

    // The title, status and faces are there at once, but the detail comes from the cache later;
    // the panes have pictures to check only after this wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.detailImage().has_value(); }));
    EXPECT_FALSE(sheet.loading());
    EXPECT_TRUE(sheet.cropPane()->picture().has_value());
    EXPECT_TRUE(sheet.referencePane()->picture().has_value());

    sheet.faceButtons()[1]->click();
    EXPECT_EQ(sheet.faceIndex(), 1);
    EXPECT_TRUE(sheet.faceButtons()[1]->prominent());
    EXPECT_FALSE(sheet.faceButtons()[0]->prominent());

    // Another photo starts again at its first box, without faces (one box, no row).
    QTest::keyClick(&sheet, Qt::Key_Right);
    EXPECT_EQ(sheet.currentID(), id(1));
    EXPECT_EQ(sheet.faceIndex(), 0);
    EXPECT_FALSE(sheet.faceRow()->isVisible());
    // A photo without faces still has one box, labelled as the centre of the picture, so the box
    // list isn't empty.
    EXPECT_EQ(sheet.boxes().first().label, QStringLiteral("画面中心"));
}

// A mouse has only a vertical wheel: over the face row of a large group, a step down scrolls the row to
// the right by a step's distance and a step up back; a sideways swipe still scrolls it. No indicators.
TEST_F(InspectorTest, AVerticalWheelStepScrollsTheFaceRowSideways)
{
    crowd(0, 24);
    QuickFocusInspectorSheet &sheet = open(id(0));
    ASSERT_EQ(sheet.faceButtons().size(), 24);
    QScrollArea &row = *sheet.faceRow();
    const QScrollBar &across = *row.horizontalScrollBar();
    ASSERT_GT(across.maximum(), 0) << "24 faces are wider than the sheet";
    // A step as the row takes it, over a face's button (which lets wheel steps through to the row).
    const auto wheel = [&](QPoint angle) {
        QWidget *viewport = row.viewport();
        const QPointF at = sheet.faceButtons()[1]->geometry().center();
        QWheelEvent event(
            at, viewport->mapToGlobal(at), {}, angle, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
    };
    wheel({ 0, -120 });
    // The first step's distance is the measure for the rest: the step up must bring the row back
    // to 0, and the sideways swipe of the same angle must move it just as far.
    const int step = across.value();
    EXPECT_GT(step, 0);
    wheel({ 0, 120 });
    EXPECT_EQ(across.value(), 0);
    wheel({ -120, 0 });
    EXPECT_EQ(across.value(), step);
    EXPECT_EQ(row.verticalScrollBar()->value(), 0);
    EXPECT_FALSE(row.horizontalScrollBar()->isVisible());
    EXPECT_FALSE(row.verticalScrollBar()->isVisible());
}

TEST_F(InspectorTest, ADecisionStepsToTheNextPhotoOfTheListAsItWas)
{
    QuickFocusInspectorSheet &sheet = open(id(1));
    ASSERT_EQ(desk().galleryIDs().size(), 4);
    EXPECT_EQ(sheet.positionLabel()->text(), QStringLiteral("2 / 4 · 支持键盘 P / X / U / ← →"));

    // Keeping the photo takes it out of the excluded photos; the next one shows, not the one
    // after it.
    QTest::keyClick(&sheet, Qt::Key_P);
    ASSERT_EQ(decisions.size(), 1);
    EXPECT_EQ(decisions[0], std::pair(id(1), ManualChoice::keep));
    EXPECT_EQ(desk().statusByID.value(id(1)), GalleryStatus::keep);
    // The next photo is taken from the list before the decision. There id(1) is followed by id(2);
    // stepping on from the same place in the shortened list 0, 2, 3 would skip to id(3).
    EXPECT_EQ(sheet.currentID(), id(2));
    // The position label follows once the event loop has run, hence the short wait. Then id(2) is
    // second of the three photos left, 0, 2 and 3.
    QTest::qWait(1);
    EXPECT_EQ(sheet.positionLabel()->text(), QStringLiteral("2 / 3 · 支持键盘 P / X / U / ← →"));

    // On the last photo a decision is carried out and the sheet stays; it leaves the list, so the
    // position reads 1 and nothing steps.
    sheet.step(+1);
    EXPECT_EQ(sheet.currentID(), id(3));
    EXPECT_FALSE(sheet.nextButton()->isEnabled());
    sheet.reviewButton()->click();
    EXPECT_EQ(decisions.last(), std::pair(id(3), ManualChoice::review));
    EXPECT_EQ(sheet.currentID(), id(3));
    QTest::qWait(1);
    EXPECT_EQ(sheet.positionLabel()->text(), QStringLiteral("1 / 2 · 支持键盘 P / X / U / ← →"));
    EXPECT_FALSE(sheet.previousButton()->isEnabled());
    EXPECT_FALSE(sheet.nextButton()->isEnabled());
    QTest::keyClick(&sheet, Qt::Key_Left);
    EXPECT_EQ(sheet.currentID(), id(3));
    // The photo has left the filtered list, yet the sheet still reads its current status from the
    // decision just made.
    EXPECT_EQ(sheet.statusLabel()->text(), QStringLiteral("当前状态：待复核 · 暂无技术疑点说明"));
}

TEST_F(InspectorTest, ALateDetailOfThePreviousPhotoNeverShows)
{
    m_decoder.hold();
    QuickFocusInspectorSheet &sheet = open(id(0));
    EXPECT_TRUE(sheet.loading());
    EXPECT_EQ(sheet.cropPane()->message(), QStringLiteral("正在读取原图局部像素…"));
    // Waits until photo 0's decode has entered the gate. Stepping earlier might mean that no old
    // decode was under way and the test would prove nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_decoder.inside() == 1; }));
    sheet.step(+1);
    m_decoder.release(file(0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_decoder.inside() <= 1; }));
    // Runs the event loop for a while, so that the released detail of photo 0 would reach the
    // sheet if it were still accepted. Photo 1 is held, so the sheet must go on loading without a
    // picture.
    QTest::qWait(30);
    EXPECT_FALSE(sheet.detailImage().has_value());
    EXPECT_TRUE(sheet.loading());

    // The failure is set while photo 1 is still held, so it is in place when the gate opens. A
    // failed decode must end the loading state and leave a message instead of a picture.
    m_decoder.fail(file(1));
    m_decoder.releaseAll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet.loading(); }));
    EXPECT_FALSE(sheet.detailImage().has_value());
    EXPECT_EQ(sheet.cropPane()->message(), QStringLiteral("无法加载高清局部图"));
    EXPECT_FALSE(sheet.referencePane()->picture().has_value());
}

TEST_F(InspectorTest, WithoutAProjectNothingLoadsAndAnUnknownPhotoShowsAsOpened)
{
    // This desk never navigates to a project, so there is no root to read the photo from: the
    // sheet is at the failure message as soon as it is built.
    Desk bare(probe.services());
    Photo photo;
    photo.path = QStringLiteral("gone.jpg");
    QList<ManualChoice> decided;
    QuickFocusInspectorSheet sheet(
        bare, photo, [&](const Photo &photo, ManualChoice choice) { decided.append(choice); },
        PreviewCache::shared());
    EXPECT_FALSE(sheet.loading());
    EXPECT_EQ(sheet.cropPane()->message(), QStringLiteral("无法加载高清局部图"));
    EXPECT_EQ(sheet.currentPhoto().path, QStringLiteral("gone.jpg"));
    // A photo the desk doesn't list counts as a list of one.
    EXPECT_EQ(sheet.positionLabel()->text(), QStringLiteral("1 / 1 · 支持键盘 P / X / U / ← →"));
    // The decision still reaches the callback, and with no next photo the sheet stays where it is.
    sheet.reviewButton()->click();
    EXPECT_EQ(decided, QList<ManualChoice> { ManualChoice::review });
    EXPECT_EQ(sheet.currentID(), QStringLiteral("gone.jpg"));
}
