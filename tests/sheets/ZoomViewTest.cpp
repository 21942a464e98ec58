/*
 * Runs the zoom view against a real desk, a stored job and a real preview cache; only the decoder
 * is replaced, by one that can hold, fail and record reads. A test opens the view through the
 * fixture, which shows and activates it, then presses keys or clicks controls found by object
 * name, and looks at the view, the desk and the recorded callbacks. Decoding and some label
 * updates land on later turns of the event loop, so tests wait or settle before checking them, and
 * skip the wait where the immediate state is the point. The last two tests go through the main
 * window instead, to cover opening, closing and keyboard focus.
 */
#include "sheets/ZoomView.h"

#include "gallery/BurstPickButton.h"
#include "gallery/BurstStatusBadge.h"
#include "gallery/GalleryGrid.h"
#include "gallery/RenameSheet.h"
#include "imaging/PreviewCache.h"
#include "imaging/PreviewDisk.h"
#include "model/GalleryStatus.h"
#include "model/PhotoStatus.h"
#include "model/UuidText.h"
#include "pages/Pages.h"
#include "sheets/Sheets.h"
#include "sheets/Spinner.h"
#include "sheets/ZoomCanvas.h"
#include "shell/ActionButton.h"
#include "shell/FolderOpenDelegate.h"
#include "shell/LinesLabel.h"
#include "shell/MainView.h"
#include "shell/SheetHostRules.h"
#include "workspace/Desk.h"
#include "workspace/DeskRoute.h"

#include "DeskFixture.h"
#include "GatedDecoder.h"
#include "ScannedShoot.h"

#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The zoom view over a real controller on the review shoot (scanned for real; a face added to the
// landscape frame), with every filter showing all photos, reading its previews through a decoder the test
// can hold.
class ZoomViewTest : public DeskTest {
protected:
    // Prepares the job on disk before any desk exists. The desk is made on first use, so it starts
    // from the job stored here, with the added face and the copied previews.
    ZoomViewTest()
    {
        WeddingJob job = Shoot::review().job;
        for (Photo &photo : job.photos) {
            if (photo.path == Shoot::landscape) {
                Face face;
                face.x = 0.4;
                face.y = 0.4;
                face.w = 0.2;
                face.h = 0.3;
                photo.faces = { face };
            }
        }
        // The previews go into a folder named after the job's id under the fixture's root. Copies
        // keep the shared review shoot untouched by a test.
        const QDir previews(root() + u'/' + uuidText(job.id));
        QDir().mkpath(previews.path());
        for (QDirIterator files(Shoot::review().previewFolder, QDir::Files); files.hasNext();) {
            files.next();
            QFile::copy(files.filePath(), previews.filePath(files.fileName()));
        }
        store({ job });
        m_job = job;
    }

    // The order matters: the view goes first, while the desk and the cache it was given still
    // exist. Held decodes are then released, so that waiting for the renders can end.
    ~ZoomViewTest() override
    {
        m_view.reset();
        decoder.releaseAll();
        cache.waitForRenders();
    }

    // Made on the first call and kept for the rest of the test. The project page is opened before
    // the filter is set, so the gallery lists the job's photos in every status.
    Desk &desk()
    {
        if (!m_desk) {
            m_desk = std::make_unique<Desk>(probe.services());
            m_desk->navigate(DeskRoute::projectPage(m_job.id));
            m_desk->setFilter(GalleryStatus::all);
        }
        return *m_desk;
    }

    // The readable photos of the gallery, as the window pages through them.
    QList<QString> list()
    {
        // Keeps the gallery's order and leaves out photos with an error, such as the truncated
        // frame, so a position here can be compared with the view's index.
        QList<QString> ids;
        for (const QString &id : desk().galleryIDs()) {
            if (desk().photos().contains(id) && !desk().photos()[id].error)
                ids.append(id);
        }
        return ids;
    }

    // Opens the view as the window does, on `id` (a photo the workspace may not know).
    ZoomView &open(const QString &id, const std::optional<QString> &format = std::nullopt)
    {
        // An unknown id gives a default Photo; setting its path still lets the view open on a name
        // that leads to no photo.
        Photo photo = desk().photos().value(id);
        photo.path = id;
        const SheetHostRules::ZoomList zoomList
            = SheetHostRules::zoomList(desk().galleryIDs(), desk().photos(), id);
        // The new view is built before the assignment destroys the previous one. Opening a second
        // view therefore also ends the first, whose close callback adds to `closed`.
        m_view = std::make_unique<ZoomView>(desk(),
            SheetHost::ZoomLaunch {
                photo, zoomList, format, [this](const QString &shown) { closed.append(shown); } },
            cache, [this](const QUrl &item) { revealed.append(item); });
        // Keys are sent to the window's handle, so the window has to be shown and active before a
        // test presses any.
        m_view->show();
        m_view->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_view.get()));
        return *m_view;
    }

    ZoomView &view() { return *m_view; }
    // Looks below the current view by object name and gives null when no widget of that type has
    // the name. The default type suits the view's buttons; labels, sliders and check boxes must be
    // named.
    template <class Widget = ActionButton> Widget *child(const char *name)
    {
        return m_view->findChild<Widget *>(QString::fromLatin1(name));
    }
    // Sends the key to the window and not to a chosen widget, so it takes the same route as a real
    // key press.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(m_view->windowHandle(), key, modifiers);
    }
    // A failed read ends the wait too, so a test that needs a picture must also check imageFailed.
    bool waitForPicture()
    {
        return QTest::qWaitFor(
            [this] { return m_view->zoom().image().has_value() || m_view->zoom().imageFailed(); });
    }
    // Lets every read start (read-ahead starts on the next turn), end and its answer land.
    void settle()
    {
        // Each turn delivers pending events, which may start new reads, and then waits for the
        // renders. Several turns are needed because one answer can set off another read; the last
        // call delivers the final answers.
        for (int turn = 0; turn < 3; ++turn) {
            QCoreApplication::processEvents();
            cache.waitForRenders();
        }
        QCoreApplication::processEvents();
    }
    // The file a fit read of the photo at `index` decodes: its scan preview, else its original.
    QString fitFile(int index) const
    {
        // The index must have a preview source, since the optional is dereferenced without a
        // check.
        const PreviewSource source = *m_view->previewSource(index);
        return source.scanned.value_or(source.original);
    }
    // The picture the decoder answered last for `file`.
    qint64 decoded(const QString &file) const
    {
        // Later calls overwrite earlier ones; 0 means the file was not decoded. Tests compare the
        // result with an image's cacheKey to prove which photo's picture is on show.
        qint64 picture = 0;
        for (const GatedDecoder::Call &call : decoder.calls()) {
            if (call.file == file)
                picture = call.picture;
        }
        return picture;
    }
    int detailReads() const
    {
        // A read of the detail is told from a fit read by its maximum size of 4800. The comparison
        // adds 1 for a match and 0 otherwise.
        int count = 0;
        for (const GatedDecoder::Call &call : decoder.calls())
            count += call.maxSize == 4800;
        return count;
    }

    // Ids passed to the close callback, in order; a test that opens several views clears the list
    // between steps.
    QList<QString> closed;
    QList<QUrl> revealed;
    // Declared before the cache, which takes its function: members are built in order of
    // declaration and destroyed in reverse, so the decoder outlives the cache.
    GatedDecoder decoder;
    WeddingJob m_job;

private:
    QTemporaryDir m_dir;
    // Needs m_dir for its path and is needed by the cache, so these members must stay in this
    // order. The function passed in answers 2^40 for any path.
    PreviewDisk m_disk { m_dir.filePath(QStringLiteral("cache")),
        [](const QString &) { return std::optional<qint64>(qint64(1) << 40); } };

protected:
    PreviewCache cache { m_disk, decoder.function() };

private:
    std::unique_ptr<Desk> m_desk;
    std::unique_ptr<ZoomView> m_view;
};

} // namespace

TEST_F(ZoomViewTest, ShowsThePhotoItsPlaceAndItsControls)
{
    const QList<QString> ids = list();
    // Stops the test here if the shoot changes, as the counter and the button checks below rely on
    // nine photos, positions 0 to 8.
    ASSERT_EQ(ids.size(), 9) << "the truncated frame is not paged through";
    const int at = int(ids.indexOf(Shoot::landscape));
    ZoomView &zoom = open(Shoot::landscape);
    EXPECT_EQ(zoom.size(), QSize(940, 680));
    EXPECT_EQ(zoom.index(), at);
    EXPECT_EQ(child<LinesLabel>("zoom-name")->text(), desk().displayName(desk().photos()[Shoot::landscape]));
    EXPECT_EQ(child<QLabel>("zoom-counter")->text(), QStringLiteral("%1 / 9").arg(at + 1));
    EXPECT_EQ(
        child<QLabel>("zoom-counter")->accessibleName(), QStringLiteral("第 %1 张，共 9 张").arg(at + 1));
    EXPECT_EQ(child("zoom-previous")->isEnabled(), at > 0);
    EXPECT_EQ(child("zoom-next")->isEnabled(), at < 8);
    EXPECT_EQ(child("zoom-previous")->accessibleName(), QStringLiteral("上一张照片"));
    EXPECT_EQ(child<QLabel>("zoom-size")->text(), QStringLiteral("600 × 400 · JPG"));
    EXPECT_TRUE(child<QCheckBox>("zoom-faces")->isEnabled()) << "the landscape frame has a face";
    EXPECT_EQ(child("zoom-fit")->text(), QStringLiteral("适应"));
    EXPECT_TRUE(child<QLabel>("zoom-status")->isVisible());

    // The reason shows while the photo is undecided.
    const auto proposal = desk().proposals().find(Shoot::landscape);
    // Worked out before the keep below, since the reason is expected only while the photo is
    // undecided. The test holds whether or not the scan proposed something for this frame.
    const bool reasoned = proposal != desk().proposals().end() && !proposal->second.reason.isEmpty();
    EXPECT_EQ(child<LinesLabel>("zoom-reason")->isVisible(), reasoned);
    child("zoom-keep")->click();
    EXPECT_EQ(desk().statusByID.value(Shoot::landscape), GalleryStatus::keep);
    // The desk's status changes within the click; the labels are checked after one turn of the
    // event loop.
    QTest::qWait(0);
    EXPECT_FALSE(child<LinesLabel>("zoom-reason")->isVisible());
    EXPECT_EQ(child<QLabel>("zoom-status")->text(), QStringLiteral("已保留"));

    // The zoom controls.
    child("zoom-hand")->click();
    // From the fitted scale of 1 the hand first zooms to 2, so there is something to drag.
    EXPECT_EQ(zoom.zoom().scale(), 2);
    EXPECT_EQ(child("zoom-fit")->text(), QStringLiteral("200%"));
    // The slider counts in percent: scale 2 is 200, and setting 300 below gives scale 3.
    EXPECT_EQ(child<QSlider>("zoom-scale")->value(), 200);
    zoom.zoom().setScale(1.5);
    child("zoom-hand")->click();
    EXPECT_EQ(zoom.zoom().scale(), 1.5) << "the hand zooms only from exactly 1";
    child<QSlider>("zoom-scale")->setValue(300);
    EXPECT_EQ(zoom.zoom().scale(), 3);
    child("zoom-fit")->click();
    EXPECT_EQ(zoom.zoom().scale(), 1);
    // Fitting clears the pan as well as the scale.
    EXPECT_EQ(zoom.zoom().pan(), QPointF());
    child("zoom-loupe")->click();
    EXPECT_TRUE(zoom.zoom().showLoupe());

    child("zoom-reveal")->click();
    ASSERT_EQ(revealed.size(), 1);
    // The root's local path already ends in a slash, so the photo's relative path is simply
    // appended.
    EXPECT_EQ(revealed[0], QUrl::fromLocalFile(m_job.root.toLocalFile() + Shoot::landscape));
}

TEST_F(ZoomViewTest, APhotoTheGalleryDoesNotShowComesAloneAndAMissingOneOffersOnlyClosing)
{
    // The gallery lists this frame but paging skips it as unreadable, so the view gets a list of
    // one.
    ZoomView &alone = open(Shoot::truncated);
    EXPECT_EQ(alone.photoIDs(), QList<QString>({ Shoot::truncated }));
    EXPECT_EQ(child<QLabel>("zoom-counter")->text(), QStringLiteral("1 / 1"));
    EXPECT_FALSE(child("zoom-previous")->isEnabled());
    EXPECT_FALSE(child("zoom-next")->isEnabled());

    // Excluding it is refused (it can't be read), so the view stays.
    key(Qt::Key_X);
    EXPECT_TRUE(alone.isVisible());
    EXPECT_TRUE(closed.isEmpty());

    ZoomView &missing = open(QStringLiteral("gone.jpg"));
    // Destroying the first view reports its photo, although no key closed it. The list is cleared
    // so the last check sees just the missing photo's id.
    EXPECT_EQ(closed, QList<QString>({ Shoot::truncated })) << "the first view went away";
    closed.clear();
    EXPECT_TRUE(child<QLabel>("zoom-missing")->isVisible());
    EXPECT_EQ(child<QLabel>("zoom-missing")->text(), QStringLiteral("无法找到这张照片。"));
    // Passing the event straight to zoomKey shows that it is refused; the real key press after it
    // shows that the view also stays open.
    QKeyEvent keep(QEvent::KeyPress, Qt::Key_P, Qt::NoModifier, QStringLiteral("p"));
    EXPECT_FALSE(missing.zoomKey(keep));
    key(Qt::Key_P);
    EXPECT_TRUE(missing.isVisible());
    // Space works without a photo, so a missing one can still be closed from the keyboard.
    key(Qt::Key_Space);
    EXPECT_FALSE(missing.isVisible());
    EXPECT_EQ(closed, QList<QString>({ QStringLiteral("gone.jpg") }));
}

TEST_F(ZoomViewTest, ANeighbourReadAheadShowsAtOnceAndPagingKeepsLoupeFacesAndFormat)
{
    ZoomView &zoom = open(list()[0]);
    ASSERT_TRUE(waitForPicture());
    EXPECT_FALSE(zoom.zoom().imageFailed());
    // Waiting for the first picture is not enough: the neighbours are read after it, and the
    // checks below need those reads finished.
    settle();
    const QSet<QString> read = decoder.files();
    for (int index : { 1, 2 })
        EXPECT_TRUE(read.contains(fitFile(index))) << "read ahead: " << index;
    // Read-ahead reaches two photos forward, so from index 0 it stops at 2.
    EXPECT_FALSE(read.contains(fitFile(3)));

    zoom.zoom().setShowLoupe(true);
    child<QCheckBox>("zoom-faces")->setChecked(true);
    zoom.zoom().setScale(3);
    key(Qt::Key_Right);
    // Before the event loop turns: the neighbour's picture, no spinner.
    ASSERT_TRUE(zoom.zoom().image().has_value());
    // Equal keys mean this is the very picture decoded for the neighbour, not the first photo's
    // picture left in place.
    EXPECT_EQ(zoom.zoom().image()->cacheKey(), decoded(fitFile(1)));
    EXPECT_FALSE(zoom.canvas()->findChild<Spinner *>()->isVisible());
    EXPECT_EQ(zoom.index(), 1);
    // Scale and pan belong to the photo and start afresh on paging; the loupe and the face boxes
    // are choices that carry over.
    EXPECT_EQ(zoom.zoom().scale(), 1);
    EXPECT_EQ(zoom.zoom().pan(), QPointF());
    EXPECT_TRUE(zoom.zoom().showLoupe());
    EXPECT_TRUE(zoom.zoom().showFaces());

    // The first press goes from 1 to 0, the second has nowhere to go.
    key(Qt::Key_Left);
    key(Qt::Key_Left);
    EXPECT_EQ(zoom.index(), 0) << "no wrap at the first photo";
}

TEST_F(ZoomViewTest, HeldRendersWhileTheArrowIsHeldNeverShowAnotherPhotosPicture)
{
    // Held before the view opens, so that even the first photo's read cannot finish early.
    decoder.hold();
    ZoomView &zoom = open(list()[0]);
    for (int i = 0; i < 4; ++i) {
        key(Qt::Key_Right);
        EXPECT_FALSE(zoom.zoom().image().has_value()) << "nothing was read yet";
    }
    ASSERT_EQ(zoom.index(), 4);
    // The pictures of the photos passed arrive first; none of them shows.
    for (int index = 0; index < 4; ++index)
        decoder.release(fitFile(index));
    // Gives the released pictures time to arrive, so that a late answer for a passed photo would
    // be caught here.
    QTest::qWait(50);
    QCoreApplication::processEvents();
    EXPECT_FALSE(zoom.zoom().image().has_value());
    EXPECT_FALSE(zoom.zoom().imageFailed());
    decoder.releaseAll();
    ASSERT_TRUE(waitForPicture());
    // Only now may a picture appear, and it has to be the one of the photo at index 4.
    EXPECT_EQ(zoom.zoom().image()->cacheKey(), decoded(fitFile(4)));
}

TEST_F(ZoomViewTest, TheDetailIsReadAbove1Point1OnceAndKeptAt1)
{
    ZoomView &zoom = open(list()[0]);
    ASSERT_TRUE(waitForPicture());
    settle();
    // The limit itself does not count: exactly 1.1 reads no detail, while 1.2 does.
    zoom.zoom().setScale(1.1);
    settle();
    EXPECT_EQ(detailReads(), 0);
    zoom.zoom().setScale(1.2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return zoom.zoom().detailImage().has_value(); }));
    zoom.zoom().setScale(2.5);
    settle();
    // The step from 1.2 to 2.5 uses the detail already there, so the count stays at 1.
    EXPECT_EQ(detailReads(), 1);
    // Going back to fit neither drops the detail nor reads it again, so zooming in a second time
    // costs no decode.
    zoom.zoom().setScale(1);
    settle();
    EXPECT_TRUE(zoom.zoom().detailImage().has_value()) << "kept at 1";
    EXPECT_EQ(detailReads(), 1);
}

TEST_F(ZoomViewTest, ThePairOffersItsOriginalsAndAFailedReadShowsItsText)
{
    ZoomView &zoom = open(Shoot::rawPair, QStringLiteral("JPG"));
    ActionButton *jpeg = child("zoom-original-JPG");
    ActionButton *raw = child("zoom-original-DNG");
    // Both buttons are used through their pointers below, so a missing one has to stop the test
    // here.
    ASSERT_TRUE(jpeg && raw);
    EXPECT_TRUE(jpeg->prominent());
    EXPECT_FALSE(raw->prominent());
    EXPECT_EQ(raw->toolTip(), QStringLiteral("查看 DNG 原片预览"));
    ASSERT_TRUE(waitForPicture());

    const QString rawFile = m_job.root.toLocalFile() + Shoot::eveningLook + QStringLiteral("/IMG_0100.DNG");
    // Set before the click, because the click starts the read that must fail.
    decoder.fail(rawFile);
    zoom.zoom().setScale(2);
    raw->click();
    EXPECT_EQ(zoom.chosenFormat(), QStringLiteral("DNG"));
    // Checked before the event loop turns: the JPEG's picture must not stay up while the other
    // original is being read.
    EXPECT_FALSE(zoom.zoom().image().has_value()) << "switching the original clears the pictures";
    const PreviewSource source = *zoom.previewSource(zoom.index());
    EXPECT_EQ(source.original, rawFile);
    // The scan preview shows the photo's own file, so the companion original comes without one and
    // is read directly.
    EXPECT_EQ(source.scanned, std::nullopt);
    // Returns on the failure here, as no picture will come.
    ASSERT_TRUE(waitForPicture());
    EXPECT_TRUE(zoom.zoom().imageFailed());
    EXPECT_EQ(zoom.canvas()->findChild<QLabel *>()->text(), QStringLiteral("原文件暂不可用。"));
    EXPECT_TRUE(child("zoom-original-DNG")->prominent());

    // Paging on clears the failure; the format stays.
    zoom.move(-1);
    // The failure belongs to the photo left behind, whereas the chosen format stays with the view.
    EXPECT_FALSE(zoom.zoom().imageFailed());
    EXPECT_EQ(zoom.chosenFormat(), QStringLiteral("DNG"));
}

TEST_F(ZoomViewTest, KeysCullThePhotoShown)
{
    ZoomView &zoom = open(Shoot::square);
    const QString id = Shoot::square;
    key(Qt::Key_P);
    EXPECT_EQ(desk().statusByID.value(id), GalleryStatus::keep);
    key(Qt::Key_U);
    EXPECT_EQ(desk().statusByID.value(id), GalleryStatus::review);
    key(Qt::Key_4);
    EXPECT_EQ(rating(*desk().job(), id), 4);
    key(Qt::Key_3, Qt::AltModifier);
    EXPECT_EQ(desk().job()->finderColors->at(id), FinderColor::yellow);
    // The whole map may be absent once no label is left, so its existence is tested before the
    // lookup.
    key(Qt::Key_0, Qt::AltModifier);
    EXPECT_FALSE(desk().job()->finderColors && desk().job()->finderColors->contains(id));
    // Undo takes back just the latest edit, the removal, so the yellow label of the step before
    // returns.
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(desk().job()->finderColors->at(id), FinderColor::yellow) << "undone";

    key(Qt::Key_Plus);
    // One step multiplies by 1.25 from 1; the minus key brings it back to 1.
    EXPECT_DOUBLE_EQ(zoom.zoom().scale(), 1.25);
    key(Qt::Key_Minus);
    EXPECT_DOUBLE_EQ(zoom.zoom().scale(), 1);
    key(Qt::Key_Z);
    EXPECT_EQ(zoom.zoom().scale(), 2);
    key(Qt::Key_Z);
    EXPECT_EQ(zoom.zoom().scale(), 1);
    key(Qt::Key_L);
    EXPECT_TRUE(zoom.zoom().showLoupe());

    key(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_NE(zoom.renameSheet(), nullptr);
    EXPECT_EQ(zoom.renameSheet()->parentWidget(), &zoom);
    EXPECT_EQ(zoom.renameSheet()->photo().path, id);
    // The sheet is closed and the loop turned before the next key, so that Esc reaches the zoom
    // view.
    zoom.renameSheet()->reject();
    QTest::qWait(0);

    const int at = zoom.index();
    key(Qt::Key_Escape);
    EXPECT_FALSE(zoom.isVisible());
    EXPECT_EQ(closed, QList<QString>({ zoom.photoIDs()[at] }));
}

TEST_F(ZoomViewTest, ExcludingMovesOnThroughTheList)
{
    // Five photos, as a filtered gallery would list them.
    const QList<QString> five = list().mid(0, 5);
    struct Case {
        const char *what;
        int at;
        int shown; // position in the list of four; -1 when the view closes
    };
    // Excluding position 2 of five leaves the index at 2, now the former fourth photo. Excluding
    // position 4 falls back to 3, the new last one.
    const Case cases[] = { { "the middle photo", 2, 2 }, { "the last photo", 4, 3 } };
    for (const Case &c : cases) {
        const QString id = five[c.at];
        Photo photo = desk().photos().value(id);
        closed.clear();
        // Built directly instead of through open(), to hand in a list of five with a chosen index.
        // It is not shown, as the list and the labels can be checked without a window.
        ZoomView zoom(desk(),
            SheetHost::ZoomLaunch { photo, { five, c.at, true }, std::nullopt,
                [this](const QString &shown) { closed.append(shown); } },
            cache, {});
        zoom.rejectAndAdvance(id);
        EXPECT_EQ(desk().statusByID.value(id), GalleryStatus::exclude) << c.what;
        QList<QString> four = five;
        four.removeAt(c.at);
        EXPECT_EQ(zoom.photoIDs(), four) << c.what;
        EXPECT_EQ(zoom.index(), c.shown) << c.what;
        EXPECT_EQ(zoom.findChild<QLabel *>(QStringLiteral("zoom-counter"))->text(),
            QStringLiteral("%1 / 4").arg(c.shown + 1))
            << c.what;
        // Restores the photo's status, so the next case starts from the same desk.
        desk().undoReviewEdit();
    }

    // The only photo closes the view, which names it.
    closed.clear();
    ZoomView alone(desk(),
        SheetHost::ZoomLaunch { desk().photos().value(Shoot::grey), { { Shoot::grey }, 0, false },
            std::nullopt, [this](const QString &shown) { closed.append(shown); } },
        cache, {});
    // Shown this time, because the check that excluding hides the view would mean nothing for a
    // hidden one.
    alone.show();
    alone.rejectAndAdvance(Shoot::grey);
    EXPECT_FALSE(alone.isVisible());
    // The view closes without emptying its list, so the id it reports is still in there.
    EXPECT_EQ(alone.photoIDs(), QList<QString>({ Shoot::grey }));
    EXPECT_EQ(closed, QList<QString>({ Shoot::grey }));
}

TEST_F(ZoomViewTest, ExcludingStillActsWhileTheDeskIsBusy)
{
    // An import being prepared keeps the desk busy until its result is applied on this thread; the
    // photographer's decisions are not held back by it.
    QTemporaryDir source;
    // The import needs a real file to find. It is closed before the import starts, so its bytes
    // are on disk by then.
    QFile picture(source.filePath(QStringLiteral("a.jpg")));
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly) && picture.write("\xFF\xD8") == 2);
    picture.close();
    desk().install({ QUrl::fromLocalFile(source.path()) }, false, false, std::nullopt);
    // Without a busy desk the rest would pass without testing anything, hence the assert.
    ASSERT_TRUE(desk().busy());

    const QList<QString> five = list().mid(0, 5);
    ZoomView zoom(desk(),
        SheetHost::ZoomLaunch { desk().photos().value(five[2]), { five, 2, true }, std::nullopt,
            [this](const QString &shown) { closed.append(shown); } },
        cache, {});
    zoom.rejectAndAdvance(five[2]);
    EXPECT_EQ(desk().statusByID.value(five[2]), GalleryStatus::exclude);
    EXPECT_EQ(zoom.photoIDs().size(), 4);
    EXPECT_EQ(zoom.index(), 2);
    // The import is allowed to finish while its source folder still exists; the folder is removed
    // when the test returns.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !desk().busy(); }, 20000));
}

TEST_F(ZoomViewTest, TheWindowOpensItAndItsClosingMarksThePhoto)
{
    FolderOpenDelegate folders;
    MainView window(folders, probe.services());
    QList<QUrl> shown;
    installSheets(window, [&shown](const QUrl &item) { shown.append(item); });
    window.show();
    window.desk().navigate(DeskRoute::projectPage(m_job.id));
    window.desk().setFilter(GalleryStatus::all);
    // Setting the photo on the window is what opens the sheet; the view can be looked up after the
    // next turn of the event loop.
    window.setZoomPhoto(window.desk().photos().value(Shoot::portrait));
    QTest::qWait(0);
    auto *zoom = window.findChild<ZoomView *>();
    ASSERT_NE(zoom, nullptr);
    zoom->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(zoom));
    EXPECT_TRUE(zoom->isModal());

    const Qt::WindowStates before = window.window()->windowState();
    QTest::keyClick(zoom->windowHandle(), Qt::Key_F);
    // Compares the full-screen bit alone, so other window states such as active or maximized do
    // not matter. The second F below switches it back.
    EXPECT_NE(window.window()->windowState() & Qt::WindowFullScreen, before & Qt::WindowFullScreen)
        << "f toggles the main window";
    QTest::keyClick(zoom->windowHandle(), Qt::Key_F);

    zoom->findChild<ActionButton *>(QStringLiteral("zoom-reveal"))->click();
    EXPECT_EQ(shown, QList<QUrl>({ QUrl::fromLocalFile(m_job.root.toLocalFile() + Shoot::portrait) }));

    // Pages on first, so that the photo marked after closing can be told from the one the view was
    // opened with.
    QTest::keyClick(zoom->windowHandle(), Qt::Key_Right);
    const QString next = zoom->photoIDs()[zoom->index()];
    QTest::keyClick(zoom->windowHandle(), Qt::Key_Space);
    QTest::qWait(0);
    EXPECT_FALSE(window.zoomPhoto());
    EXPECT_EQ(window.marked(), QSet<QString>({ next }));
}

// A double click on the open-large button of the first row's rightmost card, in a window as wide as the
// screen: its first click opens the preview, its second press lands on the window behind the preview, which
// the window manager makes the active window, as a desktop that gives the keyboard to the window clicked
// does. The preview takes the keyboard back: "→" pages and Esc closes it.
TEST_F(ZoomViewTest, ThePreviewKeepsTheKeyboardWhenASecondPressLandsBehindIt)
{
    FolderOpenDelegate folders;
    MainView window(folders, probe.services());
    installPages(window, {});
    installSheets(window, {});
    window.setSawProjectGuide(true);
    window.resize(1440, 900);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.desk().navigate(DeskRoute::projectPage(m_job.id));
    window.desk().setFilter(GalleryStatus::all);
    auto *grid = window.findChild<GalleryGrid *>();
    ASSERT_NE(grid, nullptr);
    // Card controls have positions only once the grid is laid out and painted, so their rectangles
    // are not read earlier.
    ASSERT_TRUE(
        QTest::qWaitFor([grid] { return grid->isVisible() && !grid->cardControlsShown().isEmpty(); }));

    std::optional<QRectF> corner;
    for (const auto &[id, hit] : grid->cardControlsShown()) {
        // Takes the topmost button and, among those at the same height, the one furthest right.
        if (hit.control == CardControl::openLarge
            && (!corner || hit.rect.top() < corner->top()
                || (hit.rect.top() == corner->top() && hit.rect.left() > corner->left())))
            corner = hit.rect;
    }
    ASSERT_TRUE(corner);
    // Worked out once, before the preview opens, so both clicks land on the same spot of the main
    // window.
    const QPoint at = window.mapFromGlobal(grid->globalRect(*corner).center());
    QWindow *behind = window.windowHandle();
    // Sends the events straight to the main window's handle with chosen times. The second click
    // must go to the window behind, even though the preview is open by then.
    const auto click = [&](int timestamp) {
        const QPointF global = behind->mapToGlobal(QPointF(at));
        qt_handleMouseEvent(behind, at, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress,
            Qt::NoModifier, timestamp);
        qt_handleMouseEvent(behind, at, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease,
            Qt::NoModifier, timestamp + 40);
    };
    // A reference to the test library's own mouse clock. Moving it on by 1000 before and after
    // keeps these clicks from pairing with other simulated ones, while the two presses are 130
    // apart and can count as a double click.
    int &time = QTest::lastMouseTimestamp;
    time += 1000;
    click(time);
    QTest::qWait(100);
    window.activateWindow(); // the window manager's answer to the second press
    click(time + 130);
    time += 1000;
    QTest::qWait(50);

    auto *zoom = window.findChild<ZoomView *>();
    ASSERT_NE(zoom, nullptr);
    // Focus comes back through the event loop, so the test waits for it instead of checking once.
    EXPECT_TRUE(QTest::qWaitFor([zoom] { return QGuiApplication::focusWindow() == zoom->windowHandle(); }));
    const int opened = zoom->index();
    // The key goes to whichever window has the focus, as a real keyboard would send it. Aiming it
    // at the preview would hide a lost focus.
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Right);
    EXPECT_EQ(zoom->index(), opened + 1);
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Escape);
    QTest::qWait(0);
    EXPECT_FALSE(window.zoomPhoto());
}
