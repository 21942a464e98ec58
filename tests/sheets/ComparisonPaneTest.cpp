/*
 * Tests two large photo panes that share one ComparisonSync, from loading their pictures to
 * zooming, panning and the loupe. The fixture copies a scanned shoot into the test's data root,
 * opens it in a Desk and builds both panes in one window. Each pane gets its own link to the
 * shared state, so input on one canvas normally shows in the other as well. Pictures arrive
 * asynchronously through a PreviewCache, so tests wait for them before they measure anything. A
 * gated decoder can stand in for the real one, to count the reads or to hold them back.
 */
#include "sheets/LargeComparisonPhoto.h"

#include "imaging/PreviewCache.h"
#include "imaging/PreviewDisk.h"
#include "imaging/Thumbnail.h"
#include "model/UuidText.h"
#include "sheets/LocalLoupe.h"
#include "sheets/PreviewNavigator.h"
#include "sheets/Spinner.h"
#include "sheets/ZoomCanvas.h"
#include "shell/MiddleElidedLabel.h"
#include "workspace/Desk.h"

#include "DeskFixture.h"
#include "GatedDecoder.h"
#include "ScannedShoot.h"
#include "SyntheticMouse.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Two panes side by side over a real controller on the scanned review shoot, stored in the test's data
// root with its scan previews; the previews come through a cache of the test's own, decoding for real
// unless the test holds them at a gate.
class ComparisonPaneTest : public DeskTest {
protected:
    ComparisonPaneTest()
    {
        const Shoot::Scanned &shoot = Shoot::review();
        // The scan previews go into a folder named after the job's id under the data root. It must
        // exist before the loop, because QFile::copy creates no folders.
        const QDir previews(root() + u'/' + uuidText(shoot.job.id));
        QDir().mkpath(previews.path());
        for (QDirIterator files(shoot.previewFolder, QDir::Files); files.hasNext();) {
            files.next();
            QFile::copy(files.filePath(), previews.filePath(files.fileName()));
        }
        // The job has to be stored before the desk is built and sent to its page; content() later
        // reads the root and the previews from the open job.
        store({ shoot.job });
        m_desk = std::make_unique<Desk>(probe.services());
        m_desk->navigate(DeskRoute::projectPage(shoot.job.id));
    }

    ~ComparisonPaneTest() override
    {
        // The order matters. The panes go first, while the sync and the cache they use still
        // exist; then the gate opens, because waiting for renders that are still held would never
        // end.
        m_window.reset();
        m_decoder.releaseAll();
        if (m_cache)
            m_cache->waitForRenders();
    }

    // Takes effect only before the first call of cache(), which picks the decoder once and keeps
    // the cache it built.
    void useGatedDecoder() { m_gated = true; }

    PreviewCache &cache()
    {
        if (!m_cache) {
            PreviewRender::Decode decode = m_gated
                ? m_decoder.function()
                : [](const QString &file, int maxSize) { return Intake::thumbnail(file, maxSize); };
            m_cache = std::make_unique<PreviewCache>(m_disk, decode);
        }
        return *m_cache;
    }

    LargeComparisonPhoto::Content content(const QString &id)
    {
        const Photo &photo = m_desk->photos().value(id);
        return { photo, m_desk->job()->root, m_desk->preview(photo), QStringLiteral("参考"),
            m_desk->displayName(photo), m_desk->statusByID.value(id) };
    }

    // Shows two panes of 600 × 500 on one window.
    void showPanes(const QString &left, const QString &right, ComparisonSync::Link leftLink,
        ComparisonSync::Link rightLink)
    {
        m_window = std::make_unique<QWidget>();
        auto *row = new QHBoxLayout(m_window.get());
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        m_left = new LargeComparisonPhoto(content(left), leftLink, cache());
        m_right = new LargeComparisonPhoto(content(right), rightLink, cache());
        row->addWidget(m_left);
        row->addWidget(m_right);
        m_window->resize(1200, 500);
        m_window->show();
        // A failed assertion here leaves only this helper and not the calling test, which goes on
        // to its own wait for the pictures.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }

    static bool showsPicture(const LargeComparisonPhoto &pane) { return pane.state().shown() != nullptr; }
    bool bothShow()
    {
        // Waiting this way keeps the event loop running, so finished renders can reach the panes.
        // The limit is generous, at 20 seconds, because real decoding may take place.
        return QTest::qWaitFor([&] { return showsPicture(*m_left) && showsPicture(*m_right); }, 20000);
    }

    // Pointer events on a pane's canvas, in its coordinates.
    static void hover(LargeComparisonPhoto &pane, QPointF at)
    {
        sendMouse(*pane.canvas(), QEvent::MouseMove, at, Qt::NoButton);
    }
    static void dragBy(LargeComparisonPhoto &pane, QPointF from, QPointF by)
    {
        // The move comes in two halves, so the drag has begun before the pointer reaches its end
        // point.
        ZoomCanvas &canvas = *pane.canvas();
        sendMouse(canvas, QEvent::MouseButtonPress, from, Qt::LeftButton);
        sendMouse(canvas, QEvent::MouseMove, from + by / 2, Qt::LeftButton);
        sendMouse(canvas, QEvent::MouseMove, from + by, Qt::LeftButton);
        sendMouse(canvas, QEvent::MouseButtonRelease, from + by, Qt::NoButton);
    }
    // One mouse-wheel step (dy 1) over a point of the pane's canvas, as the window receives it.
    void wheel(LargeComparisonPhoto &pane, QPointF at, int steps = 1)
    {
        // The event goes to the native window and not to the canvas, so Qt finds the receiving
        // widget from this position; a point mapped wrongly would reach the other pane.
        const QPointF inWindow = pane.canvas()->mapTo(m_window.get(), at);
        QWheelEvent event(inWindow, m_window->mapToGlobal(inWindow), {}, QPoint(0, 120 * steps), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(m_window->windowHandle(), &event);
    }

    // Counts only decodes asked for at the detail size, leaving out the reads that fill the panes
    // at fit. It needs the gated decoder, since the plain one records nothing here.
    int detailReads() const
    {
        int count = 0;
        for (const GatedDecoder::Call &call : m_decoder.calls())
            count += call.maxSize == longSide(PreviewSize::detail);
        return count;
    }

    std::unique_ptr<Desk> m_desk;
    QTemporaryDir m_cacheDir;
    PreviewDisk m_disk { m_cacheDir.filePath(QStringLiteral("cache")),
        [](const QString &) { return std::optional<qint64>(qint64(1) << 40); } };
    GatedDecoder m_decoder;
    bool m_gated = false;
    // Declared after the disk and the decoder it is built from, so it is destroyed before them.
    std::unique_ptr<PreviewCache> m_cache;
    std::unique_ptr<QWidget> m_window;
    // Both panes belong to the window through its layout, so these pointers are valid only while
    // m_window lives.
    LargeComparisonPhoto *m_left = nullptr;
    LargeComparisonPhoto *m_right = nullptr;
    ComparisonSync m_sync;
};

} // namespace

// The anchors 0.3 and 0.7 lie 0.4 apart, and that distance has to survive every shared movement.
TEST_F(ComparisonPaneTest, PanesWithTheirOwnAnchorsZoomAndPanAsOne)
{
    showPanes(Shoot::landscape, Shoot::square, m_sync.link({ 0.3, 0.5 }), m_sync.link({ 0.7, 0.5 }));
    ASSERT_TRUE(bothShow());
    EXPECT_EQ(m_left->titleLabel()->text(), QStringLiteral("参考"));
    EXPECT_EQ(m_left->nameLabel()->text(), QStringLiteral("landscape.jpg"));
    EXPECT_FALSE(m_left->canvas()->navigator()->isVisible());

    m_sync.setScale(2);
    EXPECT_TRUE(m_left->canvas()->navigator()->isVisible());
    EXPECT_TRUE(m_right->canvas()->navigator()->isVisible());
    EXPECT_DOUBLE_EQ(m_left->link().centre().x(), 0.3);
    EXPECT_DOUBLE_EQ(m_right->link().centre().x(), 0.7);
    // Each picture is centred on its own anchor (as far as its limit lets it).
    const auto offsetX = [](const LargeComparisonPhoto &pane, double centreX) {
        // An anchor at 0.3 needs the picture moved right by 0.2 of its displayed width, and one at
        // 0.7 needs it moved left by as much. The clamp stops either shift at the pane's limit, as
        // no further offset is allowed.
        const ZoomGeometry::Layout layout = pane.state().layout();
        return std::clamp(
            (0.5 - centreX) * layout.displayed.width(), -layout.limit.width(), layout.limit.width());
    };
    EXPECT_NEAR(m_left->state().layout().offset.x(), offsetX(*m_left, 0.3), 0.01);
    EXPECT_NEAR(m_right->state().layout().offset.x(), offsetX(*m_right, 0.7), 0.01);

    // A drag in the left pane moves it live alone, and on release both centres by +0.1.
    const double width = m_left->state().layout().displayed.width();
    const QPointF from(300, 200);
    ZoomCanvas &canvas = *m_left->canvas();
    sendMouse(canvas, QEvent::MouseButtonPress, from, Qt::LeftButton);
    sendMouse(canvas, QEvent::MouseMove, from + QPointF(-1, -1), Qt::LeftButton); // under 3: no drag yet
    EXPECT_EQ(m_left->state().panDrag(), QPointF());
    sendMouse(canvas, QEvent::MouseMove, from - QPointF(0.1 * width, 0), Qt::LeftButton);
    EXPECT_NE(m_left->state().panDrag(), QPointF());
    EXPECT_EQ(m_right->state().panDrag(), QPointF());
    sendMouse(canvas, QEvent::MouseButtonRelease, from - QPointF(0.1 * width, 0), Qt::NoButton);
    EXPECT_NEAR(m_left->link().centre().x(), 0.4, 1e-9);
    EXPECT_NEAR(m_right->link().centre().x(), 0.8, 1e-9);
    EXPECT_EQ(m_left->state().panDrag(), QPointF());

    // The overview map's point becomes the centre, unclamped: a drag from the map past its left edge.
    PreviewNavigator &map = *m_right->canvas()->navigator();
    const QRectF thumbnail = map.thumbnailRect();
    // The press lands just inside the thumbnail and the move ends 10 pixels left of it, which
    // gives a negative centre.
    sendMouse(map, QEvent::MouseButtonPress, thumbnail.topLeft() + QPointF(2, 2), Qt::LeftButton);
    sendMouse(map, QEvent::MouseMove, thumbnail.topLeft() + QPointF(-10, 2), Qt::LeftButton);
    sendMouse(map, QEvent::MouseButtonRelease, thumbnail.topLeft() + QPointF(-10, 2), Qt::NoButton);
    EXPECT_LT(m_right->link().centre().x(), 0);
    // The gap holds beyond the edge too: with the right centre at -0.05 the left one would be at
    // -0.45.
    EXPECT_NEAR(m_left->link().centre().x(), m_right->link().centre().x() - 0.4, 1e-9);
}

TEST_F(ComparisonPaneTest, TheWheelZoomsBothAboutThePointerInThePaneUnderIt)
{
    showPanes(Shoot::landscape, Shoot::portrait, m_sync.link(), m_sync.link());
    ASSERT_TRUE(bothShow());
    // A copy taken before the zoom. The point under the pointer is kept as a fraction of the
    // picture, because pixel positions change with the scale while that fraction must not.
    const ZoomGeometry::Layout before = m_left->state().layout();
    const QPointF at = before.imageRect.center() + QPointF(120, -60);
    hover(*m_left, at);
    const QPointF under((at.x() - before.imageRect.left()) / before.displayed.width(),
        (at.y() - before.imageRect.top()) / before.displayed.height());
    // Ten steps multiply the scale by e^(10/24), about 1.52, so a single step is a factor of about
    // 1.04.
    wheel(*m_left, at, 10);
    EXPECT_NEAR(m_sync.scale(), std::exp(10.0 / 24), 1e-9);
    EXPECT_EQ(m_right->state().scale(), m_sync.scale());
    const ZoomGeometry::Layout after = m_left->state().layout();
    EXPECT_NEAR((at.x() - after.imageRect.left()) / after.displayed.width(), under.x(), 1e-6);
    EXPECT_NEAR((at.y() - after.imageRect.top()) / after.displayed.height(), under.y(), 1e-6);

    // Over the black border the zoom keeps the centre; sideways scrolling is not the pane's.
    const QPointF centre = m_sync.centre();
    hover(*m_right, QPointF(5, 5));
    // Guards the premise of this part: if the point lay on the picture, the zoom would follow the
    // pointer and the unchanged centre would prove nothing.
    ASSERT_FALSE(m_right->state().layout().imageRect.contains(QPointF(5, 5)));
    wheel(*m_right, QPointF(5, 5), -1);
    EXPECT_LT(m_sync.scale(), std::exp(10.0 / 24));
    EXPECT_EQ(m_sync.centre(), centre);
    const double scale = m_sync.scale();
    const QPointF inWindow = m_right->canvas()->mapTo(m_window.get(), QPointF(5, 5));
    // All of the turn is in the x delta and none in y, so nothing may change the scale.
    QWheelEvent sideways(inWindow, m_window->mapToGlobal(inWindow), {}, QPoint(120, 0), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(m_window->windowHandle(), &sideways);
    EXPECT_EQ(m_sync.scale(), scale);

    // The loupe shows while it is on and the pointer lies on the picture, fed the shown bitmap.
    m_sync.setLoupe(true);
    hover(*m_left, m_left->state().layout().imageRect.center());
    EXPECT_TRUE(m_left->canvas()->loupe()->isVisible());
    // The loupe is still switched on for both panes, so it is the pointer's place over the border
    // that keeps it hidden here.
    hover(*m_right, QPointF(5, 5));
    EXPECT_FALSE(m_right->canvas()->loupe()->isVisible());
}

TEST_F(ComparisonPaneTest, AFixedPaneStaysAtFitAndMovesNothing)
{
    // The second argument of the right link makes the pane fixed: it ignores the shared scale and
    // centre and sends no changes of its own.
    showPanes(Shoot::landscape, Shoot::square, m_sync.link(), m_sync.link({ 0.5, 0.5 }, true));
    ASSERT_TRUE(bothShow());
    m_sync.setScale(2);
    m_sync.setCentre({ 0.4, 0.45 });
    EXPECT_EQ(m_right->state().scale(), 1);
    EXPECT_FALSE(m_right->canvas()->navigator()->isVisible());

    // The point lies on the picture, and the 80 pixel drag is far beyond the 3 pixels that start
    // one, so only the fixed link can explain why nothing moves.
    const QPointF middle = m_right->state().layout().imageRect.center() + QPointF(40, 20);
    hover(*m_right, middle);
    wheel(*m_right, middle, 5);
    dragBy(*m_right, middle, { 80, 0 });
    EXPECT_EQ(m_sync.scale(), 2);
    EXPECT_EQ(m_sync.centre(), QPointF(0.4, 0.45));
    EXPECT_EQ(m_right->state().scale(), 1);
    EXPECT_EQ(m_left->state().scale(), 2);
}

TEST_F(ComparisonPaneTest, TheDetailIsReadAboveOnePointOneOrWithTheLoupeAndKept)
{
    // Nothing is held in this test; the gated decoder serves to record the calls that
    // detailReads() counts.
    useGatedDecoder();
    showPanes(Shoot::landscape, Shoot::square, m_sync.link(), m_sync.link());
    ASSERT_TRUE(bothShow());
    // Exactly 1.1 is still too little. At 1.25 each pane reads its detail once, which makes two
    // reads.
    m_sync.setScale(1.1);
    QCoreApplication::processEvents();
    EXPECT_EQ(detailReads(), 0);

    m_sync.setScale(1.25);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_left->detail() && m_right->detail(); }));
    EXPECT_EQ(detailReads(), 2);
    // The cache key identifies the bitmap itself, so an equal key after the return to fit shows
    // that the same detail was kept and not read again.
    const qint64 detail = m_left->detail()->second.cacheKey();
    EXPECT_EQ(m_left->state().detailImage()->cacheKey(), detail);
    // Back at fit the detail stays, and no read starts.
    m_sync.setScale(1);
    EXPECT_EQ(m_left->state().detailImage()->cacheKey(), detail);

    // The loupe at fit asks for it too: another photo's detail is read for the left pane.
    m_left->setContent(content(Shoot::panorama));
    EXPECT_FALSE(m_left->state().detailImage());
    m_sync.setLoupe(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_left->state().detailImage().has_value(); }));
    EXPECT_EQ(detailReads(), 3);
}

TEST_F(ComparisonPaneTest, AReadForAnEarlierPhotoNeverShows)
{
    useGatedDecoder();
    cache();
    // The gate must close before the panes are shown, or the first reads could slip through and
    // the spinner would already be gone.
    m_decoder.hold();
    showPanes(Shoot::landscape, Shoot::square, m_sync.link(), m_sync.link());
    EXPECT_TRUE(m_left->canvas()->findChild<Spinner *>()->isVisible());
    EXPECT_FALSE(m_left->state().shown());

    // The held landscape read is let go for the portrait: its render ends, and its answer lands nowhere.
    const LargeComparisonPhoto::Content landscape = content(Shoot::landscape);
    const QString landscapeFile = landscape.cachedURL->toLocalFile();
    // Waits until the read has really reached the decoder, so that the switch to the portrait
    // happens while the landscape is under way.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_decoder.files().contains(landscapeFile); }));
    // Has to be taken before setContent, after which the pane reports the portrait's source.
    const PreviewSource landscapeSource = m_left->source();
    m_left->setContent(content(Shoot::portrait));
    // Only the landscape is released. The portrait stays held, so any picture in the left pane at
    // this point could only be the outdated one.
    m_decoder.release(landscapeFile);
    // The landscape's entry in the cache proves that its render has finished; the events processed
    // after it give a late answer the chance to reach the pane before the check.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return m_cache->cached(landscapeSource, PreviewSize::fit).has_value(); }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(m_left->state().shown());
    EXPECT_FALSE(m_left->image());

    m_decoder.releaseAll();
    ASSERT_TRUE(bothShow());
    // A picture is kept together with the source it was read from, which lets the test confirm
    // that it belongs to the current photo.
    EXPECT_EQ(m_left->image()->first, m_left->source());
    EXPECT_NE(m_left->source(), landscapeSource);
}

TEST_F(ComparisonPaneTest, APaneWhoseFilesAreGoneFailsAlone)
{
    LargeComparisonPhoto::Content gone = content(Shoot::square);
    // Both the root and the ready preview point to a folder that does not exist, so neither offers
    // the pane a file to read.
    gone.root = QUrl::fromLocalFile(root() + QStringLiteral("/nowhere"));
    gone.cachedURL = QUrl::fromLocalFile(root() + QStringLiteral("/nowhere/preview.jpg"));
    showPanes(Shoot::landscape, Shoot::landscape, m_sync.link(), m_sync.link());
    m_right->setContent(gone);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_right->failed().has_value(); }, 20000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return showsPicture(*m_left); }, 20000));
    EXPECT_FALSE(showsPicture(*m_right));
    // The label must be visible as well as present, since finding its text alone would not show
    // that the failure is on screen.
    const auto texts = m_right->canvas()->findChildren<QLabel *>();
    const bool failureShown = std::any_of(texts.begin(), texts.end(), [](QLabel *label) {
        return label->isVisible() && label->text() == QStringLiteral("无法读取原片预览");
    });
    EXPECT_TRUE(failureShown);
    EXPECT_FALSE(m_right->canvas()->findChild<Spinner *>()->isVisible());

    // Zooming goes on in the other pane.
    m_sync.setScale(2);
    EXPECT_TRUE(m_left->canvas()->navigator()->isVisible());
}
