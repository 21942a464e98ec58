/*
 * Drives the gallery's thumbnail loading, scroll pauses, selection band and click handling through
 * a fake canvas. Visible rectangles enter through the canvas, loads pass through a PreviewCache to
 * a decoder that a test can hold and release, and the results land in Answer objects. The viewport
 * reads its time from m_now, so a pause lasts until a test moves that clock. Grants come on later
 * turns of the event loop, which is why tests wait with qWaitFor before they look at counts.
 */
#include "imaging/GalleryViewport.h"
#include "imaging/MarqueeCanvas.h"
#include "imaging/PreviewDisk.h"

#include "Answer.h"
#include "GatedDecoder.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <memory>

namespace {

// A canvas that records what it was asked to redraw.
class FakeCanvas : public QObject, public MarqueeCanvas {
public:
    QObject *lifetime() override { return this; }
    QList<QRectF> redrawn;

protected:
    void redraw(const QRectF &area) override { redrawn.append(area); }
};

class GalleryViewportTest : public testing::Test {
protected:
    GalleryViewportTest()
    {
        // The link needs both directions: the canvas has to know where to report, and the viewport
        // which canvas to listen to.
        m_viewport.setCanvas(&m_canvas);
        m_canvas.setGallery(&m_viewport);
    }
    // Runs before the members are destroyed, so no render is still held when the cache goes, even
    // if a failed ASSERT left a test early.
    ~GalleryViewportTest() override { m_decoder.releaseAll(); }

    // A card's source; its scan-time preview is the original, which keeps the disk cache out of the way.
    PreviewSource source(const QString &id) const
    {
        PreviewSource source;
        source.original = m_dir.filePath(id);
        source.scanned = source.original;
        return source;
    }
    // Reports a visible rectangle of 500 x 1000 points at `y` (or none) at `time`.
    void report(double time, std::optional<double> y, double x = 0)
    {
        m_now = time;
        m_canvas.report(y ? std::optional(QRectF(x, *y, 500, 1000)) : std::nullopt);
    }
    // Starts a load whose file name is also its card id, which lets decoded() turn files back into
    // cards. The answers are in a deque because growing it at the end leaves earlier elements in
    // place: both the callback and the returned reference point into it.
    Answer &load(const QString &id, const Ticket &ticket = Ticket())
    {
        m_answers.emplace_back();
        m_viewport.loadThumbnail(source(id), id, ticket, m_answers.back().callback());
        return m_answers.back();
    }
    QSet<QString> decoded() const
    {
        QSet<QString> ids;
        for (const QString &file : m_decoder.files())
            ids.insert(QFileInfo(file).fileName());
        return ids;
    }

    // The order of these members matters: the disk needs the folder, the cache the disk and the
    // decoder, and the viewport the cache and the clock. Destruction runs the other way round.
    QTemporaryDir m_dir;
    PreviewDisk m_disk { m_dir.filePath(QStringLiteral("cache")) };
    GatedDecoder m_decoder;
    PreviewCache m_cache { m_disk, m_decoder.function() };
    double m_now = 100;
    GalleryViewport m_viewport { m_cache, [this] { return m_now; } };
    FakeCanvas m_canvas;
    std::deque<Answer> m_answers;
};

} // namespace

TEST_F(GalleryViewportTest, FastVerticalMovesPauseLoadingForAFewHundredthsOfASecond)
{
    struct Report {
        double time;
        std::optional<double> y;
        double x = 0;
    };
    // A pause ends 0.085 s after the move that caused it. With a height of 1000, 450 points are
    // enough at any speed. Shorter moves need at least 14 points and a high speed: 14 points in 1
    // ms count, 20 points in 20 ms do not unless a pause is running. In the sideways case the last
    // 14 points are measured from the vertical move at 101, not from the sideways one 1 ms
    // earlier, so they are slow.
    const struct {
        const char *what;
        QList<Report> reports;
        double pauseUntil;
    } cases[] = {
        { "a first rectangle never counts", { { 100, 5000 } }, 0 },
        { "45 % of the height after a long rest", { { 100, 0 }, { 200, 450 } }, 200.085 },
        { "just under 45 % after a long rest", { { 100, 0 }, { 200, 449 } }, 0 },
        { "14 points 1 ms after a move", { { 100, 0 }, { 101, 5 }, { 101.001, 19 } }, 101.086 },
        { "13 points never by speed", { { 100, 0 }, { 101, 5 }, { 101.001, 18 } }, 0 },
        { "20 points 20 ms after a move", { { 100, 0 }, { 101, 5 }, { 101.02, 25 } }, 0 },
        { "20 points 20 ms later while a pause runs", { { 100, 0 }, { 101, 500 }, { 101.02, 520 } },
            101.105 },
        { "a horizontal move doesn't extend a pause", { { 100, 0 }, { 101, 500 }, { 101.02, 500, 300 } },
            101.085 },
        { "a horizontal move is no motion",
            { { 100, 0 }, { 101, 5 }, { 101.5, 5, 300 }, { 101.501, 19, 300 } }, 0 },
        { "no rectangle ends the pause", { { 100, 0 }, { 101, 500 }, { 101.01, std::nullopt } }, 0 },
        { "after no rectangle the next is a first", { { 100, 0 }, { 101, std::nullopt }, { 101.001, 900 } },
            0 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        report(0, std::nullopt); // forget the previous case
        for (const Report &r : c.reports)
            report(r.time, r.y, r.x);
        EXPECT_DOUBLE_EQ(m_viewport.thumbnailPauseUntil(), c.pauseUntil);
    }
    // Sets a real rectangle first, so that the empty one has something to remove.
    report(200, 0);
    m_canvas.report(QRectF(0, 30, 0, 1000));
    EXPECT_FALSE(m_viewport.viewport()) << "an empty rectangle is no viewport";
}

TEST_F(GalleryViewportTest, OnlyTheLinkedCanvasIsHeardAndOnlyWhileItExists)
{
    FakeCanvas stranger;
    stranger.setGallery(&m_viewport);
    stranger.report(QRectF(0, 0, 10, 10));
    EXPECT_FALSE(m_viewport.viewport());
    m_canvas.report(QRectF(0, 0, 10, 10));
    EXPECT_EQ(m_viewport.viewport(), QRectF(0, 0, 10, 10));

    auto gone = std::make_unique<FakeCanvas>();
    gone->setGallery(&m_viewport);
    m_viewport.setCanvas(gone.get());
    gone.reset();
    EXPECT_EQ(m_viewport.canvas(), nullptr);
    FakeCanvas successor; // may take the address of the one that went
    successor.setGallery(&m_viewport);
    successor.report(QRectF(0, 50, 10, 10));
    // The last rectangle outlives its canvas. The successor was never passed to setCanvas(), so it
    // must stay unheard even at the same address.
    EXPECT_EQ(m_viewport.viewport(), QRectF(0, 0, 10, 10));
    m_viewport.clear(); // no canvas to tell
}

TEST_F(GalleryViewportTest, TheBandRedrawsItsOldAndNewAreaAndClearEndsIt)
{
    // Areas are redrawn with a margin of 2 on each side, so 10, 10, 20, 20 becomes 8, 8, 24, 24.
    // The second band redraws the first one's area and then its own, and clear() redraws the last;
    // setting the origin redraws nothing.
    m_canvas.setSelection(QRectF(10, 10, 20, 20));
    m_canvas.setSelection(QRectF(40, 10, 5, 5));
    m_viewport.setOrigin(QPointF(10, 10));
    m_viewport.clear();
    EXPECT_FALSE(m_viewport.origin());
    EXPECT_FALSE(m_canvas.selection());
    EXPECT_EQ(m_canvas.redrawn,
        QList<QRectF>(
            { QRectF(8, 8, 24, 24), QRectF(8, 8, 24, 24), QRectF(38, 8, 9, 9), QRectF(38, 8, 9, 9) }));
}

TEST_F(GalleryViewportTest, ASecondClickIsTheDoubleClickOfTheSameCard)
{
    const struct {
        const char *what;
        QList<std::pair<int, QString>> clicks; // click count, card
        bool second;
    } cases[] = {
        { "the first click ever", { { 2, "a" } }, false },
        { "a double click", { { 1, "a" }, { 2, "a" } }, true },
        { "a double click begun on another card", { { 1, "a" }, { 2, "b" } }, false },
        { "a triple click", { { 1, "a" }, { 2, "a" }, { 3, "a" } }, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        GalleryViewport viewport(m_cache);
        bool second = false;
        for (const auto &[count, id] : c.clicks) {
            // Each click is passed on, not just the last, because the answer depends on the card
            // of the click before. A count of 3 is no second click.
            viewport.setClickCount(count);
            second = viewport.isSecondClick(id);
        }
        EXPECT_EQ(second, c.second);
    }
}

TEST_F(GalleryViewportTest, AtMostThreeLoadsAreGrantedOnALaterTurnAndFreedSlotsGoOn)
{
    m_decoder.hold(); // no viewport: every card ranks the same
    for (const char *id : { "1", "2", "3", "4", "5" })
        load(id);
    EXPECT_EQ(m_viewport.activeThumbs(), 0) << "never granted inside the call";
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_decoder.inside() == 3; }));
    EXPECT_EQ(m_viewport.activeThumbs(), 3);
    EXPECT_EQ(m_viewport.waitingCount(), 2);

    const QString first = m_decoder.calls().front().file;
    m_decoder.release(first);
    // The count inside the decoder may still be 3 from before the release, so the shorter queue
    // has to show that the slot was passed on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_decoder.inside() == 3 && m_viewport.waitingCount() == 1; }));
    EXPECT_EQ(m_viewport.activeThumbs(), 3);

    m_decoder.releaseAll();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return m_viewport.activeThumbs() == 0 && m_viewport.waitingCount() == 0; }));
    for (const Answer &answer : m_answers) {
        EXPECT_EQ(answer.count, 1);
        EXPECT_TRUE(answer.picture);
    }
}

TEST_F(GalleryViewportTest, VisibleCardsComeFirstThenNearOnesThenUnplacedOnesAndFarOnesWait)
{
    // The near2 card spans -650 to -550 and so reaches into the near area, while far starts at
    // 1700, beyond its end.
    report(100, 0); // visible: y 0 to 1000; near: y -600 to 1600
    m_viewport.setFrames({
        { "visible1", QRectF(0, 10, 100, 100) },
        { "visible2", QRectF(200, 900, 100, 100) },
        { "near1", QRectF(0, 1500, 100, 100) },
        { "near2", QRectF(0, -650, 100, 100) },
        { "far", QRectF(0, 1700, 100, 100) },
    });
    m_decoder.hold();
    // Asked for with the worst ranks first, so the order of the calls can't produce the expected
    // result by itself.
    for (const char *id : { "far", "unplaced", "near1", "near2", "visible1", "visible2" })
        load(id);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_decoder.inside() == 3; }));
    const QSet<QString> first = decoded();
    EXPECT_TRUE(first.contains("visible1") && first.contains("visible2"));
    // Two of the three slots go to the visible cards, so exactly one near card gets the third.
    EXPECT_TRUE(first.contains("near1") != first.contains("near2"));

    m_decoder.releaseAll();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return m_viewport.activeThumbs() == 0 && m_answers.at(1).count == 1; }));
    QTest::qWait(20);
    EXPECT_EQ(m_viewport.waitingCount(), 1);
    EXPECT_FALSE(decoded().contains("far"));
    EXPECT_EQ(m_answers.front().count, 0);

    QHash<QString, QRectF> frames = m_viewport.frames();
    frames["far"] = QRectF(0, 500, 100, 100);
    m_viewport.setFrames(frames);
    m_viewport.scheduleThumbnails();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_answers.front().count == 1; }));
    EXPECT_TRUE(m_answers.front().picture);
}

TEST_F(GalleryViewportTest, NoLoadStartsDuringAPauseButMemoryHitsAreAnsweredAtOnce)
{
    report(100, 0);
    const Answer &early = load("seen");
    ASSERT_TRUE(QTest::qWaitFor([&] { return early.count == 1; }));

    report(100.001, 600); // fast: paused until 100.086
    const Answer &waiting = load("new");
    const Answer &seen = load("seen");
    // Checked without waiting: a picture in memory is answered inside the call and needs no slot,
    // so the pause does not hold it back.
    EXPECT_EQ(seen.count, 1);
    EXPECT_TRUE(seen.picture);
    QTest::qWait(150); // the clock stands still: the pause never ends
    EXPECT_EQ(m_viewport.activeThumbs(), 0);
    EXPECT_EQ(waiting.count, 0);

    // Just past the end of the pause at 100.086. The test calls no scheduling here, so the
    // viewport has to resume by itself.
    m_now = 100.09;
    ASSERT_TRUE(QTest::qWaitFor([&] { return waiting.count == 1; }));
    EXPECT_TRUE(waiting.picture);
}

TEST_F(GalleryViewportTest, CancellingEndsTheWaitAndGivesBackTheSlot)
{
    Ticket before;
    before.cancel();
    // A ticket cancelled beforehand is answered inside the call and never joins the queue.
    EXPECT_EQ(load("cancelled first", before).count, 1);
    EXPECT_EQ(m_viewport.waitingCount(), 0);

    // Cancelled after it was asked but before its grant: granted, then at once given back.
    Ticket justAsked;
    const Answer &asked = load("just asked", justAsked);
    justAsked.cancel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked.count == 1; }));
    EXPECT_FALSE(asked.picture);
    EXPECT_EQ(m_viewport.activeThumbs(), 0);

    m_decoder.hold();
    std::array<Ticket, 4> tickets;
    for (int i = 0; i < 4; ++i)
        load(QString::number(i), tickets[i]);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_decoder.inside() == 3; }));
    // Without a viewport the cards rank equally, so the test looks up which one was left waiting
    // instead of assuming an order.
    QString waitingId;
    for (const QString id : { "0", "1", "2", "3" }) {
        if (!decoded().contains(id))
            waitingId = id;
    }
    const QString loadingId = QFileInfo(m_decoder.calls().front().file).fileName();
    // Cancelling the waiting card empties the queue but frees no slot; cancelling the loading one
    // takes the active loads from 3 to 2.
    tickets[waitingId.toInt()].cancel();
    tickets[loadingId.toInt()].cancel();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return m_viewport.activeThumbs() == 2 && m_viewport.waitingCount() == 0; }));
    const Answer &fresh = load("fresh");
    // Beside the two loads left, the cancelled one's render still runs to fill the memory cache.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_decoder.inside() == 4; }));
    EXPECT_TRUE(decoded().contains("fresh"));

    m_decoder.releaseAll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return fresh.count == 1 && m_viewport.activeThumbs() == 0; }));
    for (const Answer &answer : m_answers)
        EXPECT_EQ(answer.count, 1);
    // Two answers were added before the numbered cards, so card n has index n + 2. Both cancelled
    // cards are answered once, without a picture.
    EXPECT_FALSE(m_answers.at(2 + waitingId.toInt()).picture);
    EXPECT_FALSE(m_answers.at(2 + loadingId.toInt()).picture);
    EXPECT_FALSE(decoded().contains("just asked"));
}
