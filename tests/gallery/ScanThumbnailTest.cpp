/*
 * Drives the scan list's thumbnails against a decoder whose reads can be held, released or made to
 * fail, so that each test decides when a picture arrives. A source goes to a thumbnail or to the
 * shared loader, which asks the preview cache; the answer comes back through the event loop unless
 * the picture is already in memory. The tests therefore wait on a condition before they expect a
 * picture, and drain the cache before they expect none. The last test covers the status badge,
 * which needs no cache.
 */
#include "GatedDecoder.h"

#include "gallery/BurstStatusBadge.h"
#include "gallery/ScanThumbnail.h"
#include "imaging/PreviewCache.h"
#include "imaging/PreviewDisk.h"
#include "shell/Colors.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Modification time and size are the same for each source, so two sources differ by path alone.
PreviewSource source(const QString &name)
{
    return PreviewSource { .original = QStringLiteral("/shoot/") + name, .modified = 1, .bytes = 10 };
}

// Member order matters: the disk needs the directory's path and the cache needs both disk and
// decoder, so they are built in this order and destroyed in reverse.
struct Caches {
    QTemporaryDir dir;
    GatedDecoder decoder;
    PreviewDisk disk { dir.filePath(QStringLiteral("cache")) };
    PreviewCache cache { disk, decoder.function() };

    // Runs before the members go. The gates must open first, because waiting for a render still
    // held in the decoder would not end.
    ~Caches()
    {
        decoder.releaseAll();
        cache.waitForRenders();
    }
};

TEST(ScanThumbnailTest, AThumbnailInMemoryShowsAtOnce)
{
    Caches caches;
    std::optional<QImage> read;
    // Fills the memory cache before the thumbnail exists, which is what lets the picture below be
    // there without a wait.
    caches.cache.read(source(QStringLiteral("a.jpg")), PreviewSize::thumbnail, {}, [&](auto image) { read = image; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return read.has_value(); }));

    ScanThumbnail thumbnail(caches.cache);
    EXPECT_EQ(thumbnail.height(), ScanThumbnail::pictureHeight);
    thumbnail.setSource(source(QStringLiteral("a.jpg")));
    ASSERT_TRUE(thumbnail.picture()) << "from the memory cache, before the event loop turns";
    // Equal cache keys mean both are the same image data, not a second decode of the file.
    EXPECT_EQ(thumbnail.picture()->cacheKey(), read->cacheKey());
}

TEST(ScanThumbnailTest, ANewSourceNeverShowsTheOldPicture)
{
    Caches caches;
    caches.decoder.hold();
    ScanThumbnail thumbnail(caches.cache);
    thumbnail.setSource(source(QStringLiteral("a.jpg")));
    EXPECT_FALSE(thumbnail.picture());
    ASSERT_TRUE(QTest::qWaitFor([&] { return caches.decoder.inside() == 1; })) << "the first read has started";
    thumbnail.setSource(source(QStringLiteral("b.jpg")));
    // Two decodes inside show that the new source starts its read while the old one is still held;
    // releasing a.jpg then brings the count back to 1.
    ASSERT_TRUE(QTest::qWaitFor([&] { return caches.decoder.inside() == 2; }));
    caches.decoder.release(QStringLiteral("/shoot/a.jpg"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return caches.decoder.inside() == 1; }));
    // Turns the event loop so that a late delivery would have reached the thumbnail by the time it
    // is checked.
    QTest::qWait(20);
    EXPECT_FALSE(thumbnail.picture()) << "the first source's picture came after it was let go";
    caches.decoder.release(QStringLiteral("/shoot/b.jpg"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return thumbnail.picture().has_value(); }));

    // A read that fails leaves the thumbnail dark.
    caches.decoder.fail(QStringLiteral("/shoot/c.jpg"));
    // The hold is still in force, so even the failing read needs its gate opened, or the wait for
    // renders below would hang.
    caches.decoder.release(QStringLiteral("/shoot/c.jpg"));
    thumbnail.setSource(source(QStringLiteral("c.jpg")));
    EXPECT_FALSE(thumbnail.picture());
    caches.cache.waitForRenders();
    QTest::qWait(20);
    EXPECT_FALSE(thumbnail.picture());
}

TEST(ScanThumbnailTest, TheLoaderLetsGoOfWhatAListNoLongerShows)
{
    Caches caches;
    caches.decoder.hold();
    ScanThumbnails loader(caches.cache);
    QSignalSpy loaded(&loader, &ScanThumbnails::loaded);
    for (const char *name : { "a.jpg", "b.jpg", "c.jpg" })
        EXPECT_FALSE(loader.picture(source(QString::fromLatin1(name))));
    EXPECT_EQ(loader.reading().size(), 3);
    // The two dropped sources leave the reading list at once, although their decodes are still
    // held.
    loader.keepOnly([](const PreviewSource &kept) { return kept.original.endsWith(u"b.jpg"); });
    EXPECT_EQ(loader.reading(), QList<PreviewSource> { source(QStringLiteral("b.jpg")) });
    caches.decoder.releaseAll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded.size() == 1; }));
    // Lets the dropped decodes finish as well, so that a wrong signal from them would be counted.
    caches.cache.waitForRenders();
    QTest::qWait(20);
    EXPECT_EQ(loaded.size(), 1) << "only the kept source is told";
    EXPECT_TRUE(loader.picture(source(QStringLiteral("b.jpg"))));
}

TEST(ScanThumbnailTest, LettingGoMayBeAskedAgainFromInsideTheQuestion)
{
    // A list view asked where a cell lies may lay itself out first and let go of its hidden cells from
    // there: the inner call drops the entries the outer one is about to drop.
    Caches caches;
    ScanThumbnails loader(caches.cache);
    EXPECT_FALSE(loader.picture(source(QStringLiteral("a.jpg"))));
    // Asking again is how the finished picture is fetched: a.jpg is loaded by then, while the next
    // four stay pending behind the hold.
    ASSERT_TRUE(QTest::qWaitFor([&] { return loader.picture(source(QStringLiteral("a.jpg"))).has_value(); }));
    caches.decoder.hold();
    for (const char *name : { "b.jpg", "c.jpg", "d.jpg", "e.jpg" })
        EXPECT_FALSE(loader.picture(source(QString::fromLatin1(name))));
    ASSERT_EQ(loader.reading().size(), 4);

    const auto onlyC = [](const PreviewSource &kept) { return kept.original.endsWith(u"c.jpg"); };
    int asked = 0;
    // The first question starts a complete inner pass that drops b, d and e while the outer pass
    // is still under way. The outer pass must then cope with entries that have gone and still end
    // with c alone. The counter keeps the nesting one level deep.
    loader.keepOnly([&](const PreviewSource &kept) {
        if (++asked == 1)
            loader.keepOnly(onlyC);
        return onlyC(kept);
    });
    EXPECT_EQ(loader.reading(), QList<PreviewSource> { source(QStringLiteral("c.jpg")) });
}

TEST(BurstStatusBadgeTest, KeepReviewAndEverythingElse)
{
    struct Case {
        GalleryStatus status;
        BurstStatusBadgeLook::Row row;
    };
    const QList<Case> cases {
        { GalleryStatus::keep, { QStringLiteral("已保留"), QStringLiteral("checkmark.circle.fill"), Colors::mint() } },
        { GalleryStatus::review, { QStringLiteral("待复核"), QStringLiteral("questionmark.circle"), Colors::gold() } },
        { GalleryStatus::exclude, { QStringLiteral("未保留"), QStringLiteral("circle"), Colors::ink() } },
        { GalleryStatus::starred, { QStringLiteral("未保留"), QStringLiteral("circle"), Colors::ink() } },
    };
    // Exclude and starred expect the same row: whatever is neither keep nor review reads as not
    // kept.
    for (const Case &row : cases)
        EXPECT_EQ(BurstStatusBadgeLook::row(row.status), row.row) << rawValue(row.status).toStdString();

    BurstStatusBadge badge(GalleryStatus::review);
    EXPECT_EQ(badge.accessibleName(), QStringLiteral("待复核"));
    badge.setStatus(GalleryStatus::keep);
    EXPECT_EQ(badge.accessibleName(), QStringLiteral("已保留"));
    EXPECT_GT(badge.sizeHint().width(), badge.sizeHint().height());
}

} // namespace
