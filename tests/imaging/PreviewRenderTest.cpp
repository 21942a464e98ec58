/*
 * Runs PreviewRender::run against a fake decoder and a cache folder in a temporary directory, and
 * checks what it decodes, delivers and writes. The first test walks a table: each row sets up a
 * source and perhaps a cache file, renders once, then compares the decode calls, the delivery and
 * the cache file. Thumbnails try disk, scan, original; fit tries scan, disk, original; detail
 * tries disk, then original. When the scan is the original itself, nothing is written, and fit
 * passes over an existing cache file. The second test checks the pixel format of decoded pictures
 * and of one read back from the disk.
 */
#include "imaging/PreviewRender.h"
#include "imaging/PreviewDisk.h"

#include "GatedDecoder.h"

#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// What source.scanned is set to: nothing, a second file, or the same path as the original. The
// unreadable variants make the decoder fail for that path, which shows whether run moves on to the
// next place.
enum class Scanned { none, other, otherUnreadable, original, originalUnreadable };
enum class From { nothing, disk, decoder };

// One expected decode call. The file is a bare name, since the folder differs for each row.
struct Expected {
    QString file; // "orig" or "scan"
    int maxSize;
};

} // namespace

// Where one render looks, in which order, and what it writes back, for every size and kind of source.
TEST(PreviewRender, LooksInTheOrderOfItsSizeAndWritesBackOnlyFreshDecodesOfAnotherFile)
{
    using S = PreviewSize;
    const struct {
        const char *what;
        PreviewSize size;
        Scanned scanned;
        bool diskFile; // a cache file of the key exists beforehand
        // In the order of the calls, failed ones included: an unreadable scan at thumbnail size
        // gives scan 540, then orig 540.
        QList<Expected> decodes;
        From delivered;
        // Read only in rows without a cache file beforehand; the others check that the file kept
        // its picture.
        bool written; // a new cache file exists afterwards
    } cases[] = {
        { "thumbnail from the disk", S::thumbnail, Scanned::other, true, {}, From::disk, false },
        { "thumbnail from the scan preview", S::thumbnail, Scanned::other, false, { { "scan", 540 } },
            From::decoder, true },
        { "thumbnail from the original", S::thumbnail, Scanned::otherUnreadable, false,
            { { "scan", 540 }, { "orig", 540 } }, From::decoder, true },
        { "thumbnail without scan preview", S::thumbnail, Scanned::none, false, { { "orig", 540 } },
            From::decoder, true },
        { "fit from the scan preview first", S::fit, Scanned::other, true, { { "scan", 1280 } },
            From::decoder, false },
        { "fit from the disk", S::fit, Scanned::otherUnreadable, true, { { "scan", 1280 } }, From::disk,
            false },
        { "fit from the original", S::fit, Scanned::otherUnreadable, false,
            { { "scan", 1280 }, { "orig", 1280 } }, From::decoder, true },
        { "scan preview at fit is never written back", S::fit, Scanned::other, false, { { "scan", 1280 } },
            From::decoder, false },
        { "detail from the disk", S::detail, Scanned::other, true, {}, From::disk, false },
        { "detail never uses the scan preview", S::detail, Scanned::other, false, { { "orig", 4800 } },
            From::decoder, true },
        { "same file at fit ignores the disk", S::fit, Scanned::original, true, { { "orig", 1280 } },
            From::decoder, false },
        { "same file at thumbnail", S::thumbnail, Scanned::original, false, { { "orig", 540 } },
            From::decoder, false },
        { "same file unreadable at thumbnail", S::thumbnail, Scanned::originalUnreadable, false,
            { { "orig", 540 } }, From::nothing, false },
        { "same file unreadable at fit", S::fit, Scanned::originalUnreadable, false, { { "orig", 1280 } },
            From::nothing, false },
        { "same file at detail", S::detail, Scanned::original, false, { { "orig", 4800 } }, From::decoder,
            false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each row, so a cache file written by one row can't serve the next.
        QTemporaryDir dir;
        PreviewDisk disk(
            dir.filePath(QStringLiteral("cache")), [](const QString &) { return qint64(1) << 50; });
        GatedDecoder decoder;
        const QString original = dir.filePath(QStringLiteral("orig")),
                      scan = dir.filePath(QStringLiteral("scan"));
        PreviewSource source;
        source.original = original;
        if (c.scanned == Scanned::other || c.scanned == Scanned::otherUnreadable)
            source.scanned = scan;
        if (c.scanned == Scanned::original || c.scanned == Scanned::originalUnreadable)
            source.scanned = original;
        if (c.scanned == Scanned::otherUnreadable)
            decoder.fail(scan);
        if (c.scanned == Scanned::originalUnreadable)
            decoder.fail(original);

        // Taken once the source is complete. The cache file is named from the same key that run
        // gets, otherwise run would not find it.
        const QString key = source.key(c.size);
        const QString diskFile = disk.file(key);
        // The two sizes differ so that the size of a delivered picture tells where it came from.
        const QSize cachedSize(20, 10); // the decoder answers 24 x 16
        if (c.diskFile) {
            QImage cached(cachedSize, QImage::Format_RGB32);
            cached.fill(Qt::darkCyan);
            disk.store(cached, diskFile, false);
        }

        // Counted because a failed render must also call back, once, with no picture. The checks
        // read both variables right after run returns, so the callback has to come before that.
        int deliveries = 0;
        std::optional<QImage> delivered;
        PreviewRender::run(source, c.size, key, disk, decoder.function(), [&](std::optional<QImage> picture) {
            ++deliveries;
            delivered = std::move(picture);
        });

        QList<Expected> decodes;
        for (const GatedDecoder::Call &call : decoder.calls())
            decodes.append({ QFileInfo(call.file).fileName(), call.maxSize });
        // Ends the test on a different count, since the loop below indexes both lists with the
        // same i.
        ASSERT_EQ(decodes.size(), c.decodes.size());
        for (qsizetype i = 0; i < decodes.size(); ++i) {
            EXPECT_EQ(decodes[i].file, c.decodes[i].file) << i;
            EXPECT_EQ(decodes[i].maxSize, c.decodes[i].maxSize) << i;
        }
        EXPECT_EQ(deliveries, 1);
        EXPECT_EQ(delivered.has_value(), c.delivered != From::nothing);
        if (delivered) {
            // Compared both ways: a 20 x 10 picture must be expected from the disk, and any other
            // size must not.
            EXPECT_EQ(delivered->size() == cachedSize, c.delivered == From::disk);
        }
        // A write-back would have left the decoder's 24 x 16 picture in the file, so finding 20 x
        // 10 shows that the stored one is still there.
        if (c.diskFile) {
            EXPECT_EQ(QImageReader(diskFile).size(), cachedSize) << "the cache file was rewritten";
        } else {
            EXPECT_EQ(QFileInfo::exists(diskFile), c.written);
        }
    }
}

// A grey picture reaches the views as 32-bit colour, so that no paint converts it again.
TEST(PreviewRender, DeliversAGreyPictureAsColour)
{
    QTemporaryDir dir;
    PreviewDisk disk(dir.filePath(QStringLiteral("cache")),
        [](const QString &) { return std::optional<qint64>(qint64(1) << 40); });
    QImage grey(40, 30, QImage::Format_Grayscale8);
    grey.fill(120);
    const PreviewRender::Decode decode = [&](const QString &, int) { return std::optional(grey); };
    // Two different paths, so the detail decode of the original is written to the disk. The files
    // need not exist, as decode answers with the grey picture for any path.
    const PreviewSource source { dir.filePath(QStringLiteral("a.jpg")),
        dir.filePath(QStringLiteral("a-scan.jpg")), 1, 2, 3 };
    for (const PreviewSize size : { PreviewSize::fit, PreviewSize::detail, PreviewSize::detail }) {
        std::optional<QImage> delivered;
        PreviewRender::run(source, size, source.key(size), disk, decode,
            [&](std::optional<QImage> picture) { delivered = std::move(picture); });
        ASSERT_TRUE(delivered); // the second detail comes from the disk file the first wrote
        EXPECT_EQ(delivered->format(), QImage::Format_RGB32);
        // qGray weighs the channels as (11r + 16g + 5b) / 32, so three channels of 120 give 120
        // again. This holds for the picture from the disk too.
        EXPECT_EQ(qGray(delivered->pixel(10, 10)), 120);
    }
}
