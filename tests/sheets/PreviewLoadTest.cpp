/*
 * Checks that a preview load answers only for the key it was last given. Each test starts loads
 * against a real cache whose decoder can be held, released or made to fail, so the order in which
 * renders finish is chosen by the test. The callbacks record every answer in one shared list, and
 * the tests wait on the event loop before reading it, except where an answer is due within the
 * call.
 */
#include "sheets/PreviewLoad.h"

#include "imaging/PreviewCache.h"
#include "imaging/PreviewDisk.h"

#include "GatedDecoder.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// What a load answered, in order.
struct Answers {
    // Both lists grow together, so an index means the same answer in each.
    QList<QString> keys; // the file of each answer
    QList<std::optional<QImage>> pictures;

    // The callback keeps a pointer to this object, which must therefore outlive every load that
    // might still answer.
    PreviewLoad::Done callback(const QString &file)
    {
        return [this, file](std::optional<QImage> picture) {
            keys.append(file);
            pictures.append(std::move(picture));
        };
    }
};

class PreviewLoadTest : public testing::Test {
protected:
    ~PreviewLoadTest() override
    {
        // The gate is opened before the wait. A render still held in the decoder would never end,
        // and the wait would not return.
        m_decoder.releaseAll();
        m_cache.waitForRenders();
    }

    // A source whose scan-time preview is the original itself, which keeps the disk cache out of the way.
    PreviewSource source(const QString &name) const
    {
        PreviewSource source;
        source.original = m_dir.filePath(name);
        source.scanned = source.original;
        source.bytes = 1;
        return source;
    }

    // The order of these members matters: the cache uses the disk and the decoder, so it comes
    // after them and is destroyed before them.
    QTemporaryDir m_dir;
    PreviewDisk m_disk { m_dir.filePath(QStringLiteral("cache")),
        [](const QString &) { return std::optional<qint64>(qint64(1) << 40); } };
    GatedDecoder m_decoder;
    PreviewCache m_cache { m_disk, m_decoder.function() };
    Answers m_answers;
};

} // namespace

TEST_F(PreviewLoadTest, AnOldKeysLateResultNeverArrives)
{
    PreviewLoad load(m_cache, PreviewSize::fit);
    // Holding the decoder before the first load keeps a's render unfinished while b takes its
    // place.
    m_decoder.hold();
    load.load(source(QStringLiteral("a.jpg")), m_answers.callback(QStringLiteral("a")));
    // The test goes on only once a's render is inside the decoder; replaced earlier, it might
    // never have started.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_decoder.inside() == 1; }));
    load.load(source(QStringLiteral("b.jpg")), m_answers.callback(QStringLiteral("b")));
    EXPECT_TRUE(load.running());

    // a's render finishes first: it fills the cache, but its answer is dropped.
    m_decoder.release(source(QStringLiteral("a.jpg")).original);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return m_cache.cached(source(QStringLiteral("a.jpg")), PreviewSize::fit).has_value(); }));
    // A short turn of the event loop gives a wrong late answer the chance to show up before the
    // list is checked.
    QTest::qWait(30);
    EXPECT_TRUE(m_answers.keys.isEmpty());

    m_decoder.releaseAll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_answers.keys.isEmpty(); }));
    QTest::qWait(30);
    EXPECT_EQ(m_answers.keys, QList<QString> { QStringLiteral("b") });
    EXPECT_TRUE(m_answers.pictures.first().has_value());
    EXPECT_FALSE(load.running());
}

TEST_F(PreviewLoadTest, AMemoryHitArrivesWithinTheCallAndAnEqualKeyDoesNothing)
{
    PreviewLoad load(m_cache, PreviewSize::fit);
    load.load(source(QStringLiteral("a.jpg")), m_answers.callback(QStringLiteral("a")));
    // The same key is given twice more, here while the load may still be running and below after
    // its answer. Neither callback is called, and the decoder runs once.
    load.load(source(QStringLiteral("a.jpg")), m_answers.callback(QStringLiteral("again")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_answers.keys.isEmpty(); }));
    load.load(source(QStringLiteral("a.jpg")), m_answers.callback(QStringLiteral("answered")));
    QTest::qWait(30);
    EXPECT_EQ(m_answers.keys, QList<QString> { QStringLiteral("a") });
    EXPECT_EQ(m_decoder.calls().size(), 1);

    // Another load of the same preview finds it in memory and answers before the call returns.
    PreviewLoad other(m_cache, PreviewSize::fit);
    other.load(source(QStringLiteral("a.jpg")), m_answers.callback(QStringLiteral("hit")));
    EXPECT_EQ(m_answers.keys.last(), QStringLiteral("hit"));
    // Equal cache keys mean both answers share the same image data, so the picture was neither
    // decoded again nor copied pixel by pixel.
    EXPECT_EQ(m_answers.pictures.last()->cacheKey(), m_answers.pictures.first()->cacheKey());
}

TEST_F(PreviewLoadTest, NoKeyOrTheLoadGoneCancelsAndAFailureAnswersNothing)
{
    m_decoder.hold();
    {
        PreviewLoad gone(m_cache, PreviewSize::detail);
        // The load is destroyed at the end of this block while its render is still held, so the
        // result has nobody to go to.
        gone.load(source(QStringLiteral("a.jpg")), m_answers.callback(QStringLiteral("gone")));
    }
    PreviewLoad load(m_cache, PreviewSize::detail);
    load.load(source(QStringLiteral("b.jpg")), m_answers.callback(QStringLiteral("b")));
    // An empty key cancels b and starts nothing, so the callback given with it stays silent too.
    load.load(std::nullopt, m_answers.callback(QStringLiteral("none")));
    EXPECT_FALSE(load.running());
    EXPECT_FALSE(load.key());
    m_decoder.releaseAll();
    // All renders have ended after this, and the wait that follows lets anything they queued
    // arrive. An empty list then means the answers were dropped, not late.
    m_cache.waitForRenders();
    QTest::qWait(30);
    EXPECT_TRUE(m_answers.keys.isEmpty());

    m_decoder.fail(source(QStringLiteral("c.jpg")).original);
    load.load(source(QStringLiteral("c.jpg")), m_answers.callback(QStringLiteral("c")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_answers.keys.isEmpty(); }));
    EXPECT_EQ(m_answers.keys, QList<QString> { QStringLiteral("c") });
    // A failure does answer, once, but without a picture. That sets it apart from a cancelled
    // load, which does not call back at all.
    EXPECT_FALSE(m_answers.pictures.first().has_value());
}
