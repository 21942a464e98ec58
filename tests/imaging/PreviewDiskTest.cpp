/*
 * Checks the folder of encoded previews on disk: how a key names a file, how the least recently
 * used files make room under a limit, and when a store writes nothing. The helpers plant sparse
 * files of chosen size and age next to a real encoded picture, so that totals meet the limit to
 * the byte without filling the volume. The first store lists the folder into an index, and later
 * stores count from that index. Files are therefore planted before a disk object's first store,
 * except where a test wants them overlooked.
 */
#include "imaging/PreviewDisk.h"
#include "imaging/PreviewSource.h"

#include "ScopedEnv.h"
#include "TestImages.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The pixels depend on nothing but their position, so each encoding at one quality has the same
// length, which the size sums below rely on. The largest values, 63 × 4 = 252 and 47 × 5 = 235,
// fit a colour channel.
QImage picture()
{
    QImage image(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 4, y * 5, (x * y) % 256));
    }
    return image;
}

// A name the cache counts: n as 64 hexadecimal digits, then ".jpg".
QString countedName(int n)
{
    // arg pads to 64 digits in base 16 with zeros, so 10 becomes 63 zeros and an "a". With ".jpg"
    // the name has 68 characters.
    return QStringLiteral("%1.jpg").arg(n, 64, 16, QLatin1Char('0'));
}

// The first value of the first quantisation table of a JPEG: 4 at libjpeg's quality 86, 1 at 96.
int firstQuantizer(const QByteArray &jpeg)
{
    // FF DB marks a quantisation table. Two bytes of length and one byte describing the table
    // follow, so the first value stands 5 bytes after the start of the marker. The result is -1
    // when there is no marker or the data ends too early.
    const qsizetype table = jpeg.indexOf(QByteArray("\xFF\xDB", 2));
    return table < 0 || table + 5 >= jpeg.size() ? -1 : int(uchar(jpeg[table + 5]));
}

// The fixture's disk object makes no folder until its first store. Tests that run several cases
// empty the folder and build a new PreviewDisk for each, because an index kept from the case
// before would no longer match the files.
class PreviewDiskTest : public testing::Test {
protected:
    QString folder() const { return m_root.filePath(QStringLiteral("cache")); }
    QString inFolder(const QString &name) const { return QDir(folder()).filePath(name); }
    bool present(const QString &name) const
    {
        // exists() follows a link and is false when its target is gone, so the link itself is
        // asked for as well.
        const QFileInfo item(inFolder(name));
        return item.exists() || item.isSymLink();
    }

    // A file of `bytes` that takes no room (sparse), last modified `day` days after 2020-01-01.
    QString place(const QString &name, qint64 bytes, int day, const QByteArray &content = {})
    {
        // Files are often planted before any store, when the cache folder does not exist yet.
        QDir().mkpath(folder());
        QFile file(inFolder(name));
        // Without buffering, no late flush on closing can change the modification time set below.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        file.write(content);
        // Growing the file leaves a hole after the content. A JPEG put at the start still decodes,
        // because its own end mark comes before the zeros.
        EXPECT_TRUE(file.resize(bytes));
        const qint64 start = 1577836800; // 2020-01-01 00:00:00 UTC
        // This must come last, since both writing and resizing set the modification time to now.
        EXPECT_TRUE(file.setFileTime(
            QDateTime::fromSecsSinceEpoch(start + day * 86400, Qt::UTC), QFileDevice::FileModificationTime));
        return name;
    }

    // Stores the test picture under a key; the name of its cache file.
    QString store(const QString &key, bool detail = false)
    {
        m_disk.store(picture(), m_disk.file(key), detail);
        return QFileInfo(m_disk.file(key)).fileName();
    }

    QTemporaryDir m_root;
    // An empty value stands for a volume that can't be asked for its free space. The disk object
    // reads this member at each query, so a test can change it between stores.
    std::optional<qint64> m_free = qint64(1) << 50;
    PreviewDisk m_disk { folder(), [this](const QString &) { return m_free; } };
    // This is what one store of the test picture adds to the total at the ordinary quality. The
    // boundary sums subtract it to land on an exact byte.
    const qint64 m_length = PreviewDisk::encode(picture(), false).size();
};

} // namespace

TEST(PreviewKey, FieldsJoinedByBarsNameA68CharacterFile)
{
    PreviewSource source;
    source.original = QStringLiteral("/a/b.jpg");
    source.modified = 1.0; // one second after 2001-01-01 00:00:00 UTC
    source.bytes = 1024;
    source.fingerprint = 255;
    const QString key = source.key(PreviewSize::thumbnail);
    // The time enters the key as the bit pattern of its double, not as a rounded number: 1.0 is
    // 0x3FF0000000000000, which is 4607182418800017408. Times that differ in the last bit thus
    // give different keys.
    EXPECT_EQ(key, QStringLiteral("540|4607182418800017408|1024|255|/a/b.jpg"));
    EXPECT_EQ(source.key(PreviewSize::fit), QStringLiteral("1280|4607182418800017408|1024|255|/a/b.jpg"));
    EXPECT_EQ(source.key(PreviewSize::detail), QStringLiteral("4800|4607182418800017408|1024|255|/a/b.jpg"));

    PreviewSource epoch = source;
    epoch.modified = 0;
    epoch.fingerprint = ~quint64(0);
    // A time of 0 has an all-zero pattern. The fingerprint has to be written as unsigned, or its
    // highest value would read -1.
    EXPECT_EQ(epoch.key(PreviewSize::thumbnail), QStringLiteral("540|0|1024|18446744073709551615|/a/b.jpg"));

    // The scan-time preview is not part of the key; every other field is.
    PreviewSource scanned = source;
    scanned.scanned = QStringLiteral("/scan/0.jpg");
    EXPECT_EQ(scanned.key(PreviewSize::thumbnail), key);
    PreviewSource changed[4] = { source, source, source, source };
    changed[0].original = QStringLiteral("/a/c.jpg");
    changed[1].modified = 2.0;
    changed[2].bytes = 1025;
    changed[3].fingerprint = 254;
    for (const PreviewSource &other : changed)
        EXPECT_NE(other.key(PreviewSize::thumbnail), key);

    const PreviewDisk disk(QStringLiteral("/cache/"));
    // The file name is fixed by the key alone. If this expectation changes, every preview already
    // on disk is lost to later reads, since they would look for another name. The trailing slash
    // of the folder must not be doubled.
    EXPECT_EQ(disk.file(key),
        QStringLiteral("/cache/a30f637ec0f4214a697e2da5769a9ce6f6b1be9e48e8df7e7c1fa314a19760d1.jpg"));
    EXPECT_EQ(QFileInfo(disk.file(source.key(PreviewSize::fit))).fileName().size(), 68);
    EXPECT_NE(disk.file(source.key(PreviewSize::fit)), disk.file(key));
}

TEST(PreviewDiskFolder, UnderTheWorkspaceVariableElseTheUserCacheFolderMadeByTheFirstStore)
{
    QTemporaryDir root;
    {
        // The variable is set for this block alone. Its value ends in a slash, which must not
        // appear twice in the result.
        ScopedEnv workspace("LUMARETH_WORKSPACE", root.filePath(QStringLiteral("ws/")).toUtf8());
        EXPECT_EQ(PreviewDisk::defaultDirectory(), root.filePath(QStringLiteral("ws/Sorvani/Rendered-v1")));
    }
    // With the workspace variable unset, the folder comes from XDG_CACHE_HOME, set below so that
    // the test stays out of the real user cache.
    ScopedEnv workspace("LUMARETH_WORKSPACE", std::nullopt);
    ScopedEnv cache("XDG_CACHE_HOME", root.filePath(QStringLiteral("xdg")).toUtf8());
    const QString folder = PreviewDisk::defaultDirectory();
    EXPECT_EQ(folder, root.filePath(QStringLiteral("xdg/Sorvani/Rendered-v1")));

    PreviewDisk disk(folder);
    const QString file = disk.file(QStringLiteral("k"));
    // A read of a missing file is a plain miss, and it must not create the folder as a side
    // effect.
    EXPECT_FALSE(disk.read(file, 540));
    EXPECT_FALSE(QFileInfo::exists(folder)) << "nothing is made before a store";
    disk.store(picture(), file, false);
    const std::optional<QImage> back = disk.read(file, 540);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->size(), picture().size());
}

TEST_F(PreviewDiskTest, DetailPreviewsAreWrittenAtQuality96OthersAt86)
{
    // The path follows from the key, so it can be taken before the file exists.
    QFile thumbnail(m_disk.file(QStringLiteral("thumbnail")));
    QFile detail(m_disk.file(QStringLiteral("detail")));
    store(QStringLiteral("thumbnail"));
    store(QStringLiteral("detail"), true);
    ASSERT_TRUE(thumbnail.open(QIODevice::ReadOnly) && detail.open(QIODevice::ReadOnly));
    EXPECT_EQ(firstQuantizer(thumbnail.readAll()), 4);
    EXPECT_EQ(firstQuantizer(detail.readAll()), 1);
}

TEST_F(PreviewDiskTest, AWriteOverTheLimitEvictsTheLeastRecentlyUsedDownToNinetyPercent)
{
    const qint64 midSize = 100'000'000;
    const struct {
        const char *what;
        qint64 over; // the total after the write minus the limit
        // To get from one byte over the limit down to ninety percent, a tenth of the limit,
        // rounded up, and that one byte must go: 53,687,093 bytes. An oldest file of that size is
        // enough; with one byte less the next oldest goes too.
        qint64 oldestSize;
        bool oldestLeft, midLeft;
    } cases[] = {
        { "exactly the limit", 0, 53'687'093, true, true },
        { "one byte over, the oldest is enough", 1, 53'687'093, false, true },
        { "one byte over, the oldest falls one byte short", 1, 53'687'092, false, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(folder()).removeRecursively();
        PreviewDisk disk(folder(), [](const QString &) { return qint64(1) << 50; });
        const QString oldest = place(countedName(1), c.oldestSize, 1);
        const QString mid = place(countedName(2), midSize, 2);
        // The newest file takes up whatever is left, so the three files and the stored picture add
        // up to the limit plus c.over.
        const QString newest
            = place(countedName(3), PreviewDisk::limit + c.over - c.oldestSize - midSize - m_length, 3);
        const QString file = disk.file(QStringLiteral("new"));
        disk.store(picture(), file, false);
        EXPECT_TRUE(QFileInfo::exists(file));
        EXPECT_EQ(present(oldest), c.oldestLeft);
        EXPECT_EQ(present(mid), c.midLeft);
        EXPECT_TRUE(present(newest));
    }
}

TEST_F(PreviewDiskTest, ReplacingAFileCountsOnlyTheDifferenceAndNeverEvictsIt)
{
    const QString target = QFileInfo(m_disk.file(QStringLiteral("target"))).fileName();
    const qint64 targetSize = 300'000'000, olderSize = 300'000'000;
    // After the write the total is the new target, the older and the newer file, which is the
    // limit plus over. The 300,000,000 bytes being replaced are not in it. Counted as well, they
    // would cause an eviction even when over is 0.
    for (const qint64 over : { 0, 1 }) { // the total after the write minus the limit
        SCOPED_TRACE(over);
        QDir(folder()).removeRecursively();
        PreviewDisk disk(folder(), [](const QString &) { return qint64(1) << 50; });
        // By age this file would be the first to go, so its survival shows that the file being
        // written is exempt.
        place(target, targetSize, 1); // the oldest of all
        const QString older = place(countedName(2), olderSize, 2);
        const QString newer = place(countedName(3), PreviewDisk::limit + over - olderSize - m_length, 3);

        disk.store(picture(), disk.file(QStringLiteral("target")), false);
        EXPECT_EQ(QFileInfo(inFolder(target)).size(), m_length);
        // One byte over evicts the next oldest instead, and its 300,000,000 bytes are enough to
        // spare the newer file.
        EXPECT_EQ(present(older), over == 0);
        EXPECT_TRUE(present(newer));
    }
}

TEST_F(PreviewDiskTest, OnlyRegularVisibleFilesWith68CharacterJpgNamesAreCountedOrRemoved)
{
    const qint64 huge = 600'000'000; // over the limit on its own
    const QString hex = QStringLiteral("%1").arg(7, 64, 16, QLatin1Char('0'));
    // Each name breaks one rule: the extension in capitals, 69 characters, 67 characters, and 68
    // characters with a leading dot that hides the file.
    const QStringList ignored = {
        place(hex + QStringLiteral(".JPG"), huge, 1),
        place(hex + QStringLiteral("0.jpg"), huge, 1),
        place(hex.left(63) + QStringLiteral(".jpg"), huge, 1),
        place(QStringLiteral(".") + hex.left(63) + QStringLiteral(".jpg"), huge, 1),
    };
    const QString subfolder = countedName(8);
    // A folder with a countable name must be neither counted nor removed, and the file inside it
    // must not be found by descending.
    QDir(folder()).mkdir(subfolder);
    place(subfolder + QStringLiteral("/") + countedName(9), huge, 1);
    const QString link = countedName(10);
    // The link's target is over the limit on its own, so following the link would show in the
    // total.
    QFile outside(m_root.filePath(QStringLiteral("outside.jpg")));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly) && outside.resize(huge));
    ASSERT_TRUE(QFile::link(outside.fileName(), inFolder(link)));
    // It is a day younger than the ignored files. Were one of those counted, it would be evicted
    // before this one.
    const QString notHex = place(QString(64, QLatin1Char('z')) + QStringLiteral(".jpg"), huge, 2);

    const QString stored = store(QStringLiteral("new"));
    EXPECT_TRUE(present(stored));
    EXPECT_FALSE(present(notHex)) << "counted although not hexadecimal, so evicted";
    for (const QString &name : ignored)
        EXPECT_TRUE(present(name)) << qPrintable(name);
    EXPECT_TRUE(QFileInfo(inFolder(subfolder)).isDir());
    EXPECT_TRUE(present(subfolder + QStringLiteral("/") + countedName(9)));
    EXPECT_TRUE(present(link));
    // The link and the file it leads to both have to survive, as the target lies outside the cache
    // folder.
    EXPECT_TRUE(outside.exists());
}

TEST_F(PreviewDiskTest, AWriteNeedsTwoGibibytesFreeBeyondTheFileEvenAfterEvicting)
{
    const struct {
        const char *what;
        // The volume's answer is fixed for each case and does not rise when a file is evicted, so
        // room gained by evicting can't turn a refusal into a write.
        qint64 free;
        bool crowded;
        bool written;
    } cases[] = {
        { "2 GiB plus the file", PreviewDisk::reserve + m_length, false, true },
        { "one byte less", PreviewDisk::reserve + m_length - 1, false, false },
        { "one byte less after an eviction", PreviewDisk::reserve + m_length - 1, true, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(folder()).removeRecursively();
        PreviewDisk disk(folder(), [&](const QString &) { return std::optional(c.free); });
        // At the full size of the limit, this file makes any write go over and is evicted. With 0
        // bytes it adds nothing and stays.
        const QString crowd = place(countedName(1), c.crowded ? PreviewDisk::limit : 0, 1);
        const QString file = disk.file(QStringLiteral("new"));
        disk.store(picture(), file, false);
        EXPECT_EQ(QFileInfo::exists(file), c.written);
        // Eviction comes before the free space is judged and is not undone: in the last case the
        // crowding file is gone although nothing was written.
        EXPECT_EQ(present(crowd), !c.crowded);
    }
}

TEST_F(PreviewDiskTest, AReadCountsAsUseOnlyOnceTheIndexExists)
{
    const QByteArray jpeg = PreviewDisk::encode(picture(), false);
    for (const bool readAfterFirstStore : { false, true }) {
        SCOPED_TRACE(readAfterFirstStore ? "read after the first store" : "read before any store");
        QDir(folder()).removeRecursively();
        PreviewDisk disk(folder(), [](const QString &) { return qint64(1) << 50; });
        const qint64 big = 200'000'000;
        const QString read = place(countedName(1), big, 1, jpeg); // a JPEG that takes room
        const QString other = place(countedName(2), big, 2);
        // With this file the first store brings the total to limit + 1 - m_length, which fits, and
        // the second to limit + 1, which evicts one of the two big files.
        place(countedName(3), PreviewDisk::limit + 1 - 2 * big - 2 * m_length, 3);

        // No index exists yet to note this read, so the listing made by the first store still
        // ranks the file by its modification time, as the oldest.
        if (!readAfterFirstStore) {
            ASSERT_TRUE(disk.read(inFolder(read), 540));
        }
        disk.store(picture(), disk.file(QStringLiteral("first")), false); // lists the folder, fits
        // Now the index exists and the read moves the file to the most recent end, so the other
        // big file becomes the next to go.
        if (readAfterFirstStore) {
            ASSERT_TRUE(disk.read(inFolder(read), 540));
        }
        EXPECT_TRUE(present(read) && present(other));

        disk.store(picture(), disk.file(QStringLiteral("second")), false); // one byte over
        // Either big file frees 200,000,000 bytes, more than the tenth that is needed, so exactly
        // one of them is evicted.
        EXPECT_EQ(present(read), readAfterFirstStore);
        EXPECT_EQ(present(other), !readAfterFirstStore);
    }
}

TEST_F(PreviewDiskTest, AnUndecodableFileIsAMissLeftForTheNextStoreToReplace)
{
    const QString file = m_disk.file(QStringLiteral("k"));
    QDir().mkpath(folder());
    TestImages::writeFile(file, QByteArray("not a picture at all"));
    EXPECT_FALSE(m_disk.read(file, 540));
    // The read reports a miss and leaves the file in place; the store under the same key then
    // writes over it.
    EXPECT_TRUE(QFileInfo::exists(file));

    store(QStringLiteral("k"));
    const std::optional<QImage> back = m_disk.read(file, 540);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->size(), picture().size());
}

TEST_F(PreviewDiskTest, AfterTheFolderIsDeletedOneStoreWritesNothingAndTheNextMakesItAgain)
{
    store(QStringLiteral("first"));
    // The folder vanishes behind the disk object, whose index still lists the first file.
    ASSERT_TRUE(QDir(folder()).removeRecursively());

    // With an index in hand the store does not make the folder, so the write fails and the index
    // is dropped. The third store then starts as a first one does, and makes the folder.
    const QString second = store(QStringLiteral("second"));
    EXPECT_FALSE(QFileInfo::exists(folder()));

    const QString third = store(QStringLiteral("third"));
    EXPECT_TRUE(present(third));
    EXPECT_FALSE(present(second));
}

TEST_F(PreviewDiskTest, FailuresToMakeOrWriteAreSilent)
{
    // The cache folder can't be made: a file stands where a folder should.
    TestImages::writeFile(m_root.filePath(QStringLiteral("blocked")), "file");
    // A path that leads through a regular file can't be created, so the store has to give up
    // without a word.
    PreviewDisk blocked(m_root.filePath(QStringLiteral("blocked/Sorvani/Rendered-v1")));
    blocked.store(picture(), blocked.file(QStringLiteral("k")), false);
    EXPECT_FALSE(QFileInfo::exists(blocked.file(QStringLiteral("k"))));

    // The cache file can't be written: a folder stands in its place.
    ASSERT_TRUE(QDir().mkpath(m_disk.file(QStringLiteral("k"))));
    store(QStringLiteral("k"));
    EXPECT_TRUE(QFileInfo(m_disk.file(QStringLiteral("k"))).isDir());
    // A failed store does not disable the cache: another key is written as usual.
    EXPECT_TRUE(present(store(QStringLiteral("other"))));

    // Nothing to write: a picture that can't be encoded touches no file.
    PreviewDisk untouched(m_root.filePath(QStringLiteral("untouched")));
    // A null image encodes to nothing, and the store ends before it makes even the folder.
    untouched.store(QImage(), untouched.file(QStringLiteral("k")), false);
    EXPECT_FALSE(QFileInfo::exists(untouched.directory()));
}

TEST_F(PreviewDiskTest, AFailedStoreDropsTheIndexAndTheNextStoreListsTheFolderAgain)
{
    store(QStringLiteral("first")); // the index: the first file alone
    // It is planted after the first store has listed the folder, so the index knows nothing of its
    // 600,000,000 bytes, which exceed the limit on their own.
    const QString stranger = place(countedName(1), 600'000'000, 1);
    store(QStringLiteral("second"));
    EXPECT_TRUE(present(stranger)) << "not in the index, so not counted";

    // The lambda given to m_disk returns this member, so the next store finds the free space
    // unknown. It writes nothing and forgets its index.
    m_free = std::nullopt; // the volume can't be asked: the store fails
    EXPECT_FALSE(present(store(QStringLiteral("third"))));
    m_free = qint64(1) << 50;
    EXPECT_TRUE(present(store(QStringLiteral("fourth"))));
    // The new listing finds the file dated 2020, older than all the stored ones, so it is the
    // first to be evicted.
    EXPECT_FALSE(present(stranger)) << "listed again, counted and evicted";
}
