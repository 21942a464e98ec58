/*
 * Checks how preview reads are answered from memory or by renders on worker threads, and how those
 * renders are shared, cancelled, limited in number and written to disk. The fixture pairs a real
 * disk cache in a temporary folder with a decoder that can be held, so a test settles whether a
 * render is queued or running before it acts. Answers of renders arrive through the main thread's
 * event loop, hence the waits with qWaitFor. What workers leave behind, such as files and decoder
 * calls, is looked at after waitForRenders.
 */
#include "imaging/PreviewCache.h"
#include "imaging/PreviewDisk.h"
#include "imaging/WorkerPriority.h"

#include "Answer.h"
#include "GatedDecoder.h"

#include <QDir>
#include <QFileInfo>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <deque>
#include <map>
#include <mutex>
#include <set>

#include <sys/resource.h>
#include <unistd.h>

namespace {

using S = PreviewSize;

// The members are declared in the order they build on each other: folder, free space, disk cache,
// decoder, preview cache. They are destroyed in reverse, so the preview cache goes while the disk
// cache and the decoder it was built from still exist.
class PreviewCacheTest : public testing::Test {
protected:
    // This body runs before any member is destroyed. A test that stops at a failed ASSERT can
    // leave the decoder held, and a render stuck in it would then never end.
    ~PreviewCacheTest() override { m_decoder.releaseAll(); }

    // A source of another file; `sameFile` makes its scan-time preview the original itself, which keeps
    // the disk cache out of the way.
    PreviewSource source(const QString &name, bool sameFile = false) const
    {
        // Equal names give equal sources and so equal keys, which is how the tests ask for the
        // same picture twice.
        PreviewSource source;
        source.original = m_dir.filePath(name);
        source.bytes = 1;
        if (sameFile)
            source.scanned = source.original;
        return source;
    }
    QString file(const QString &name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    // The disk cache calls through this member at each query, so a test can replace the function
    // after the fixture is built. The default of 2^50 bytes keeps the free space from ever
    // refusing a write.
    std::function<std::optional<qint64>()> m_freeSpace = [] { return qint64(1) << 50; };
    PreviewDisk m_disk { m_dir.filePath(QStringLiteral("cache")),
        [this](const QString &) { return m_freeSpace(); } };
    GatedDecoder m_decoder;
    PreviewCache m_cache { m_disk, m_decoder.function() };
};

} // namespace

TEST_F(PreviewCacheTest, ReadsOfOneKeyShareOneRenderAndOneImageThenHitMemoryWithinTheCall)
{
    // With the decoder held, the first render can't finish before the second read is made, so that
    // read has to join it.
    m_decoder.hold();
    std::array<Answer, 2> waiting;
    for (Answer &answer : waiting)
        m_cache.read(source("a.jpg"), S::thumbnail, Ticket(), answer.callback());
    EXPECT_EQ(waiting[0].count, 0) << "a render answers on a later turn";
    m_decoder.releaseAll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return waiting[0].count && waiting[1].count; }));
    ASSERT_EQ(m_decoder.calls().size(), 1);
    ASSERT_TRUE(waiting[0].picture && waiting[1].picture);
    // Copies of a QImage share their cacheKey until one is changed, so equal keys prove one shared
    // image rather than two renders that look alike.
    EXPECT_EQ(waiting[0].picture->cacheKey(), waiting[1].picture->cacheKey());
    EXPECT_TRUE(waiting[0].onMainThread && waiting[1].onMainThread);

    Answer hit;
    m_cache.read(source("a.jpg"), S::thumbnail, Ticket(), hit.callback());
    // The event loop has not turned since the read, so this answer can only have come from inside
    // the call.
    ASSERT_EQ(hit.count, 1);
    EXPECT_EQ(hit.picture->cacheKey(), waiting[0].picture->cacheKey());

    // Another size is another key, another render and another cache file.
    Answer fit;
    m_cache.read(source("a.jpg"), S::fit, Ticket(), fit.callback());
    ASSERT_TRUE(QTest::qWaitFor([&] { return fit.count == 1; }));
    EXPECT_EQ(m_decoder.calls().size(), 2);
    // A waiter is answered before its file is written, so the workers must finish before the files
    // are counted: one for the thumbnail, one for the fit size.
    m_cache.waitForRenders();
    EXPECT_EQ(QDir(m_disk.directory()).entryList(QDir::Files).size(), 2);
    // Turning the event loop a little longer lets a surplus answer arrive and spoil the count
    // below.
    QTest::qWait(20);
    EXPECT_EQ(waiting[0].count + waiting[1].count + hit.count + fit.count, 4) << "each wait ends once";
}

TEST_F(PreviewCacheTest, ATicketCancelledBeforehandTouchesNoCacheAndNoFlight)
{
    // This fills the memory cache, so the cancelled read below would find a picture if it looked.
    Answer first;
    m_cache.read(source("a.jpg"), S::thumbnail, Ticket(), first.callback());
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.count == 1; }));

    Ticket cancelled;
    cancelled.cancel();
    Answer cachedKey;
    m_cache.read(source("a.jpg"), S::thumbnail, cancelled, cachedKey.callback());
    // The answer comes within the call and is empty, although the picture is in memory.
    EXPECT_EQ(cachedKey.count, 1);
    EXPECT_FALSE(cachedKey.picture);

    m_decoder.hold();
    Answer live, late;
    m_cache.read(source("b.jpg"), S::thumbnail, Ticket(), live.callback());
    // The flight for b.jpg is held open by the live read, so a late read that ignored its ticket
    // would join it and receive its picture.
    m_cache.read(source("b.jpg"), S::thumbnail, cancelled, late.callback());
    EXPECT_EQ(late.count, 1);
    m_decoder.releaseAll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return live.count == 1; }));
    EXPECT_TRUE(live.picture);
    EXPECT_EQ(late.count, 1) << "it did not join the flight";
    EXPECT_FALSE(late.picture);
    // One decode for a.jpg and one for b.jpg; the two cancelled reads added none.
    EXPECT_EQ(m_decoder.calls().size(), 2);
}

TEST_F(PreviewCacheTest, AQueuedRenderWhoseOnlyWaiterCancelsLeavesItsQueueAndFlights)
{
    // Four held renders take up every thumbnail slot, so the fifth read below has to stay in the
    // queue.
    m_decoder.hold();
    std::array<Answer, 4> running;
    for (int i = 0; i < 4; ++i)
        m_cache.read(source(QStringLiteral("%1.jpg").arg(i)), S::thumbnail, Ticket(), running[i].callback());
    // Thumbnail renders run at the weakest priority: on a loaded machine they may wait seconds for a core.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_decoder.inside() == 4; }, 60000));

    Ticket ticket;
    Answer queued;
    m_cache.read(source("queued.jpg"), S::thumbnail, ticket, queued.callback());
    ticket.cancel();
    EXPECT_EQ(queued.count, 0) << "never answered from inside cancel";
    // The empty answer to a cancelled read arrives on a later turn of the event loop, so code that
    // calls cancel is not re-entered by its own callback.
    ASSERT_TRUE(QTest::qWaitFor([&] { return queued.count == 1; }));
    EXPECT_FALSE(queued.picture);

    m_decoder.releaseAll();
    m_cache.waitForRenders();
    // The freed slots would have run the render had it still been queued, so its absence here
    // shows that it was removed and not merely left unanswered.
    EXPECT_FALSE(m_decoder.files().contains(file("queued.jpg")));

    Answer again;
    // This read must start a flight of its own. Had the cancelled flight stayed registered, the
    // read would join something that never renders and would wait for ever.
    m_cache.read(source("queued.jpg"), S::thumbnail, Ticket(), again.callback());
    ASSERT_TRUE(QTest::qWaitFor([&] { return again.count == 1; }));
    EXPECT_TRUE(again.picture);
    EXPECT_EQ(queued.count, 1);
}

TEST_F(PreviewCacheTest, ARunningRenderWhoseOnlyWaiterCancelsStillFillsTheMemoryCache)
{
    m_decoder.hold();
    Ticket ticket;
    Answer answer;
    m_cache.read(source("a.jpg"), S::fit, ticket, answer.callback());
    // Cancelling before the render is inside the decoder would take it off the queue instead,
    // which is the case of the test above.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_decoder.inside() == 1; }));
    ticket.cancel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.count == 1; }));
    EXPECT_FALSE(answer.picture);

    m_decoder.releaseAll();
    // No waiter is left to be told, so the test polls the memory cache itself until the delivery
    // has filled it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_cache.cached(source("a.jpg"), S::fit).has_value(); }));
    EXPECT_EQ(answer.count, 1);
}

TEST_F(PreviewCacheTest, ARenderThatEndsWhileItsLastWaiterLeavesStillAnswersTheNextRead)
{
    // The render ends while its only waiter's cancellation is on its way, and a new read of the same
    // picture comes before the delivery: the finished render answers it and fills the cache, with no
    // second decode.
    m_decoder.hold();
    Ticket ticket;
    Answer cancelled, fresh;
    // Naming the same file as original and scan-time preview keeps the disk cache out, so a second
    // answer can't come from a cache file and hide a missing hand-over.
    m_cache.read(source("a.jpg", true), S::thumbnail, ticket, cancelled.callback());
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_decoder.inside() == 1; }));
    ticket.cancel();
    // The decoder is still held, so this read is queued ahead of the render's delivery. The main
    // thread therefore meets the cancellation first, then the new read, then the finished picture.
    QMetaObject::invokeMethod(
        &m_cache, [&] { m_cache.read(source("a.jpg", true), S::thumbnail, Ticket(), fresh.callback()); },
        Qt::QueuedConnection);
    m_decoder.releaseAll();
    m_cache.waitForRenders();

    ASSERT_TRUE(QTest::qWaitFor([&] { return fresh.count == 1; }));
    const QList<GatedDecoder::Call> calls = m_decoder.calls();
    ASSERT_EQ(calls.size(), 1);
    ASSERT_TRUE(fresh.picture);
    // The key matches the picture the decoder itself returned, so the new reader got that very
    // render.
    EXPECT_EQ(fresh.picture->cacheKey(), calls[0].picture);
    EXPECT_EQ(m_cache.cached(source("a.jpg", true), S::thumbnail)->cacheKey(), calls[0].picture);
    EXPECT_EQ(cancelled.count, 1);
    EXPECT_FALSE(cancelled.picture);
}

TEST_F(PreviewCacheTest, AtMostThreeFullSizeAndFourThumbnailRendersRunAtOnce)
{
    m_decoder.hold();
    // Growing a deque at its end leaves the existing elements where they are, so callbacks already
    // handed out stay tied to their answers. A vector would move them.
    std::deque<Answer> answers;
    for (int i = 0; i < 8; ++i) {
        for (const S size : { S::thumbnail, S::fit, S::detail }) {
            answers.emplace_back();
            m_cache.read(source(QStringLiteral("%1.jpg").arg(i)), size, Ticket(), answers.back().callback());
        }
    }
    // There are 8 reads of each size: 4 of the 8 thumbnails run, and 3 of the 16 fit and detail
    // reads together, which makes 7.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_decoder.inside() == 7; }));
    // If the limits let another render through, it has this time to enter the decoder and show up
    // in the next check.
    QTest::qWait(50);
    EXPECT_EQ(m_decoder.inside(), 7);
    m_decoder.releaseAll();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return std::all_of(answers.begin(), answers.end(), [](const Answer &a) { return a.count == 1; });
    }));
    // 540 is the long side asked for thumbnails. Fit and detail are counted together below because
    // they share one limit of three.
    EXPECT_EQ(m_decoder.peak([](int maxSize) { return maxSize == 540; }), 4);
    EXPECT_EQ(m_decoder.peak([](int maxSize) { return maxSize != 540; }), 3);
}

TEST_F(PreviewCacheTest, WaitersGetThePictureBeforeItIsWrittenToDisk)
{
    // The free-space query signals that the write has begun and then blocks its worker until the
    // test lets it go on, which freezes the write before the file exists.
    QSemaphore probed, writing;
    m_freeSpace = [&] {
        probed.release();
        writing.acquire();
        return qint64(1) << 50;
    };
    Answer answer;
    m_cache.read(source("a.jpg"), S::thumbnail, Ticket(), answer.callback());
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.count == 1; }));
    EXPECT_TRUE(answer.picture);
    const QString diskFile = m_disk.file(source("a.jpg").key(S::thumbnail));
    ASSERT_TRUE(probed.tryAcquire(1, 5000)) << "the write is under way";
    EXPECT_FALSE(QFileInfo::exists(diskFile));
    // This has to come before waitForRenders, which would otherwise wait for a worker that is
    // still blocked in the query.
    writing.release();
    m_cache.waitForRenders();
    EXPECT_TRUE(QFileInfo::exists(diskFile));
}

TEST_F(PreviewCacheTest, AFailedRenderCachesNothingAndTheNextReadTriesAgain)
{
    m_decoder.fail(file("bad.jpg"));
    for (int round = 1; round <= 2; ++round) {
        Answer answer;
        m_cache.read(source("bad.jpg"), S::detail, Ticket(), answer.callback());
        ASSERT_TRUE(QTest::qWaitFor([&] { return answer.count == 1; }));
        EXPECT_FALSE(answer.picture);
        // The call count rises from 1 to 2 with the second round, so the failure was not
        // remembered as a result.
        EXPECT_EQ(m_decoder.calls().size(), round);
    }
}

TEST_F(PreviewCacheTest, PrefetchSkipsCachedSourcesAndCancelsTheEarlierSet)
{
    Answer first;
    m_cache.read(source("a.jpg"), S::thumbnail, Ticket(), first.callback());
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.count == 1; }));

    m_decoder.hold();
    QList<PreviewSource> sources;
    for (const char *name : { "a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg", "f.jpg", "g.jpg" })
        sources.append(source(name));
    // a.jpg is in memory and needs no render. Of the six others, b to e take the four slots and f
    // and g wait in the queue.
    m_cache.prefetch(sources, S::thumbnail);
    // Thumbnail renders run at the weakest priority: on a loaded machine they may wait seconds for a core.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_decoder.inside() == 4; }, 60000));
    // A new set replaces the earlier one even when it is empty. f and g leave the queue, while b
    // to e are already running and go on.
    m_cache.prefetch({}, S::thumbnail);
    // The cancellations need turns of the event loop. Releasing the decoder at once would free
    // slots that f and g could still take.
    QTest::qWait(20);
    m_decoder.releaseAll();
    m_cache.waitForRenders();
    QTest::qWait(20);

    EXPECT_EQ(m_decoder.files(),
        QSet<QString>({ file("a.jpg"), file("b.jpg"), file("c.jpg"), file("d.jpg"), file("e.jpg") }));
    for (const char *name : { "b.jpg", "c.jpg", "d.jpg", "e.jpg" })
        EXPECT_TRUE(m_cache.cached(source(name), S::thumbnail)) << name << ": running renders still land";
    for (const char *name : { "f.jpg", "g.jpg" })
        EXPECT_FALSE(m_cache.cached(source(name), S::thumbnail)) << name;
}

// Every render runs in the background class, below the window's thread that asked for it.
TEST(PreviewCacheNiceness, EveryRenderRunsInTheBackgroundClass)
{
    // Linux keeps niceness for each thread, so asking with the thread's own id gives the value of
    // the calling thread, not of the whole process.
    const auto niceness = [] { return getpriority(PRIO_PROCESS, id_t(gettid())); };
    const int own = niceness();
    // From here a render at the background niceness could not be told apart from one that just
    // kept its parent's value.
    if (own >= WorkerPriority::backgroundNiceness)
        GTEST_SKIP() << "the tests run at the weakest niceness already";
    QTemporaryDir dir;
    PreviewDisk disk(dir.filePath(QStringLiteral("cache")));
    std::mutex mutex;
    std::map<int, std::set<int>> seen; // niceness of the render threads by asked size
    // Several workers can be in this decoder at once, so the map is changed under the lock.
    PreviewCache cache(disk, [&](const QString &, int maxSize) {
        const int value = niceness();
        const std::lock_guard lock(mutex);
        seen[maxSize].insert(value);
        return std::optional(QImage(8, 8, QImage::Format_RGB32));
    });
    std::array<Answer, 6> answers;
    // i % 3 walks through the three sizes, so six reads render each size twice.
    for (int i = 0; i < 6; ++i) {
        PreviewSource source;
        source.original = dir.filePath(QString::number(i));
        source.bytes = 1;
        cache.read(
            source, std::array { S::thumbnail, S::fit, S::detail }[i % 3], Ticket(), answers[i].callback());
    }
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return std::all_of(answers.cbegin(), answers.cend(), [](const Answer &a) { return a.count == 1; });
    }));
    // Once the renders have ended no worker touches the map, so it can be read below without the
    // lock.
    cache.waitForRenders();
    for (const S size : { S::thumbnail, S::fit, S::detail })
        EXPECT_EQ(seen[longSide(size)], std::set<int>({ WorkerPriority::backgroundNiceness }));
    // The thread that asked must keep its own priority; only the workers are lowered.
    EXPECT_EQ(niceness(), own);
}

TEST(PreviewCacheMemory, ThumbnailsCostTheirBytesUpTo128MiB)
{
    QTemporaryDir dir;
    PreviewDisk disk(dir.filePath(QStringLiteral("cache")));
    // Each half of the limit as 4096 x 4096 pixels of 4 bytes; "tiny" a single pixel.
    const auto decode = [](const QString &file, int) {
        // 4096 × 4096 × 4 bytes is 64 MiB, so two such pictures fill the 128 MiB exactly and a
        // single pixel more goes over.
        const int side = file.endsWith(QLatin1String("tiny")) ? 1 : 4096;
        QImage picture(side, side, QImage::Format_ARGB32);
        picture.fill(Qt::white);
        return std::optional(picture);
    };
    PreviewCache cache(disk, decode);
    const auto source = [&](const char *name) {
        PreviewSource source;
        // emplace returns the path it has just stored, so original and scanned name the same file.
        source.original = source.scanned.emplace(dir.filePath(QString::fromLatin1(name)));
        return source;
    };
    const auto load = [&](const char *name) {
        Answer answer;
        cache.read(source(name), S::thumbnail, Ticket(), answer.callback());
        // A 64 MiB picture is encoded into the disk cache first: allow a loaded machine its time.
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.count == 1; }, 60000));
    };
    load("first");
    load("second");
    // The first picture is looked up before the second, so it remains the least recently used even
    // if a lookup counts as use.
    EXPECT_TRUE(cache.cached(source("first"), S::thumbnail)) << "exactly the limit fits";
    EXPECT_TRUE(cache.cached(source("second"), S::thumbnail));
    // Its 4 bytes bring the total to 128 MiB and 4 bytes, and evicting the first picture leaves
    // room for the other two.
    load("tiny");
    EXPECT_FALSE(cache.cached(source("first"), S::thumbnail)) << "the least recent goes";
    EXPECT_TRUE(cache.cached(source("second"), S::thumbnail));
    EXPECT_TRUE(cache.cached(source("tiny"), S::thumbnail));
}

TEST(PreviewCacheMemory, ADetailKeepsAHalfSizeCopyCountedInItsCost)
{
    QTemporaryDir dir;
    PreviewDisk disk(dir.filePath(QStringLiteral("cache")));
    // 4096 x 4096 pixels of 4 bytes: a quarter of the limit, and its half-size copy a sixteenth more.
    const auto decode = [](const QString &, int) {
        // A detail costs 64 MiB and its 2048 × 2048 copy another 16 MiB, 80 MiB together. Three
        // come to 240 MiB and fit in 256 MiB; a fourth would make 320 MiB.
        QImage picture(4096, 4096, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        return std::optional(picture);
    };
    PreviewCache cache(disk, decode);
    const auto source = [&](int n) {
        PreviewSource source;
        source.original = source.scanned.emplace(dir.filePath(QString::number(n)));
        return source;
    };
    const auto load = [&](int n, PreviewSize size) {
        Answer answer;
        cache.read(source(n), size, Ticket(), answer.callback());
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.count == 1; }, 60000));
    };
    load(0, S::fit);
    EXPECT_FALSE(cache.cachedHalfDetail(source(0))) << "only a detail has one";

    load(1, S::detail);
    const std::optional<QImage> half = cache.cachedHalfDetail(source(1));
    ASSERT_TRUE(half);
    EXPECT_EQ(half->size(), QSize(2048, 2048));
    // The middle of the copy is checked so that a copy of the right size but without the picture's
    // pixels fails.
    EXPECT_EQ(half->pixelColor(1024, 1024), QColor(Qt::red));

    // Four details alone would fit exactly; with their copies the least recent goes, copy and all.
    for (int n = 2; n <= 4; ++n)
        load(n, S::detail);
    // Picture and copy form one entry: evicting the detail must not leave its copy behind,
    // uncounted.
    EXPECT_FALSE(cache.cached(source(1), S::detail));
    EXPECT_FALSE(cache.cachedHalfDetail(source(1)));
    for (int n = 2; n <= 4; ++n)
        EXPECT_TRUE(cache.cached(source(n), S::detail) && cache.cachedHalfDetail(source(n))) << n;
}
