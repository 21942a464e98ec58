/*
 * Tests the sync that carries ratings and colour labels into XMP, in sidecars beside RAW files and
 * inside JPEGs. A table test pins how status, stars, colour and options turn into marks. The
 * fixture tests put files in a temporary folder, build a job that points at them, run the sync and
 * then read the folder, the result counts and the progress reports. The last two tests need no
 * files: one counts how often a plan is proposed, the other checks how rewritten files are carried
 * back into a job's records.
 */
#include "delivery/InPlaceXMPSync.h"

#include "model/StoredDate.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <tuple>

#include <sys/stat.h>

namespace {

using Delivery::InPlaceXMPOptions;
using Delivery::XMPSyncMarks;

TEST(InPlaceXMPSync, MarksFollowTheStatusTable)
{
    // The options are positional: label preset, default star for kept photos, two flags for
    // rejects and review photos, and last the flag that lets the sync write into JPEGs. The
    // variants below are copies with one field changed, so a row that differs from its neighbour
    // points at that field.
    const InPlaceXMPOptions plain { XMPLabelPreset::bridgeEN, 1, false, false, false };
    InPlaceXMPOptions noDefault = plain;
    noDefault.keepDefaultRating = 0;
    InPlaceXMPOptions reject = plain;
    reject.markExcludedReject = true;
    InPlaceXMPOptions review = plain;
    review.includeReview = true;
    const auto red = FinderColor::red;
    const auto purple = FinderColor::purple;
    const auto blue = FinderColor::blue;
    const struct {
        const char *name;
        GalleryStatus status;
        int stars;
        std::optional<FinderColor> color;
        InPlaceXMPOptions options;
        // Rating first, then colour. An empty rating and a rating of 0 are different results: a
        // review photo that isn't included gives {}, while an included one without stars gives 0
        // together with its colour.
        XMPSyncMarks marks;
    } cases[] = {
        { "kept without stars: the default star", GalleryStatus::keep, 0, {}, plain, { 1, {} } },
        { "kept without stars, no default: nothing", GalleryStatus::keep, 0, {}, noDefault, { {}, {} } },
        { "kept with 4 stars", GalleryStatus::keep, 4, {}, plain, { 4, {} } },
        { "excluded, marked as reject", GalleryStatus::exclude, 0, {}, reject, { -1, {} } },
        { "excluded without the reject mark: nothing", GalleryStatus::exclude, 0, {}, plain, { {}, {} } },
        { "excluded with a purple label: the label only", GalleryStatus::exclude, 0, purple, plain,
            { {}, purple } },
        { "excluded with stars keeps them", GalleryStatus::exclude, 2, {}, reject, { 2, {} } },
        { "review without colour, included: blue, no stars", GalleryStatus::review, 0, {}, review,
            { 0, blue } },
        { "review, not included: nothing", GalleryStatus::review, 0, {}, plain, { {}, {} } },
        { "a red review photo stays red", GalleryStatus::review, 0, red, review, { 0, red } },
        { "review with stars, not included", GalleryStatus::review, 3, {}, plain, { 3, {} } },
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        // Stars win over the rules for the status: 2 stars on an excluded photo stay 2 even with
        // the reject mark on, and 3 stars on a review photo count even when review isn't included.
        EXPECT_EQ(Delivery::syncMarks(row.status, row.stars, row.color, row.options), row.marks);
    }
}

// Encodes a 16 by 8 image in memory, so the sync gets a JPEG with a real marker structure to walk.
// Plain text in a .jpg would be refused, as the test of the failures shows.
QByteArray smallJPEG()
{
    QImage image(16, 8, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return data;
}

// Holds one temporary folder and one job per test. The order of calls matters: file() first,
// because photo() takes the size from disk, then colours and ratings on m_job, and sync() last.
// GoogleTest builds a new fixture for each test, so nothing carries over.
class InPlaceXMPSyncRun : public testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs against a folder
    // that couldn't be created.
    void SetUp() override { ASSERT_TRUE(m_root.isValid()); }

    QString path(const QString &relative) const { return m_root.filePath(relative); }

    // Returns void because ASSERT_TRUE can only be used in a function that does. The QFile closes
    // at the end of the scope, so the bytes are on disk before the sync reads them.
    void file(const QString &relative, const QByteArray &content)
    {
        // Creates the subfolder of a relative path such as A/IMG_0001.CR3; opening a file for
        // writing doesn't create its folders.
        QDir(m_root.path()).mkpath(QFileInfo(path(relative)).path());
        QFile out(path(relative));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
    }
    // A file that can't be opened reads as empty. A check that some text is absent would then pass
    // for a missing file, so the tests pair it with a check for text that must be there.
    static QByteArray content(const QString &path)
    {
        QFile in(path);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    // A photo record of the file, captured at `order`, with the proposal `state` in the plan.
    Photo &photo(const QString &relative, ProposalState state = ProposalState::keep)
    {
        Photo record;
        record.path = relative;
        // The count before the append: the first photo gets 0, the second 1. The capture order is
        // therefore the order of the calls.
        record.captured = double(m_job.photos.size());
        QFileInfo info(path(relative));
        // A record may name a file that doesn't exist; its size is then 0. The cancellation test
        // uses this to list 500 photos without creating them.
        record.size = info.exists() ? info.size() : 0;
        m_job.photos.append(record);
        // The first record creates the plan, so the sync finds a stored one and has no need to ask
        // for a proposal.
        if (!m_job.plan)
            m_job.plan.emplace();
        (*m_job.plan)[relative] = Proposal { state };
        // The reference points into the list and can dangle after the next append. Finish with it
        // before calling photo() again.
        return m_job.photos.last();
    }

    Delivery::InPlaceXMPResult sync(
        const InPlaceXMPOptions &options, const std::function<bool()> &cancelled = {})
    {
        m_job.root = QUrl::fromLocalFile(m_root.path());
        // A test may sync more than once; without this the reports of the earlier run would still
        // stand in front.
        m_progress.clear();
        return Delivery::syncXMPInPlace(
            m_job, options,
            [&](int done, int total, const QString &current) {
                m_progress.append({ done, total, current });
            },
            [&](const WeddingJob &) -> std::map<QString, Proposal> {
                // Reached only if the sync asks for a new plan although the job has one.
                // ADD_FAILURE records the failure without returning, so the lambda can still hand
                // back a map.
                ADD_FAILURE() << "the stored plan is used";
                return {};
            },
            cancelled);
    }

    QTemporaryDir m_root;
    WeddingJob m_job;
    QList<std::tuple<int, int, QString>> m_progress;
};

TEST_F(InPlaceXMPSyncRun, WritesSidecarsBesideRAWFilesAndRewritesJPEGs)
{
    const QByteArray raw = "II*\0 raw bytes that are never opened for writing";
    // Has a rating to be replaced and a property the sync knows nothing about, which has to
    // survive the update.
    const QByteArray sidecar
        = "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
          "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
          "rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmlns:crs=\"x:crs\" "
          "xmp:Rating=\"2\" crs:Exposure=\"+0.5\"/></rdf:RDF></x:xmpmeta>";
    file(QStringLiteral("A/IMG_0001.CR3"), raw);
    file(QStringLiteral("IMG_0002.NEF"), raw);
    // The extension is in upper case on purpose: the sync has to find this sidecar and keep its
    // name instead of adding a second one in lower case.
    file(QStringLiteral("IMG_0002.XMP"), sidecar);
    file(QStringLiteral("IMG_0003.CR3"), raw);
    file(QStringLiteral("IMG_0003.JPG"), smallJPEG());
    file(QStringLiteral("IMG_0004.jpeg"), smallJPEG());
    file(QStringLiteral("IMG_0005.CR3"), raw);
    file(QStringLiteral("IMG_0006.CR3"), raw);
    file(QStringLiteral("IMG_0007.CR3"), raw);
    // Two names that differ only in case. They stay two files only on a case-sensitive file
    // system; elsewhere the second write would land in the first file and the match would no
    // longer be ambiguous.
    file(QStringLiteral("IMG_0007.xmp"), sidecar);
    file(QStringLiteral("IMG_0007.XMP"), sidecar);
    struct stat rawBefore;
    // Taken before the sync, so that the date can be compared down to the nanosecond afterwards.
    ASSERT_EQ(::stat(QFile::encodeName(path(QStringLiteral("A/IMG_0001.CR3"))).constData(), &rawBefore), 0);

    photo(QStringLiteral("A/IMG_0001.CR3")); // kept, no stars: the default star
    photo(QStringLiteral("IMG_0002.NEF"), ProposalState::alternate); // excluded: the reject
    Photo &pair = photo(QStringLiteral("IMG_0003.JPG"), ProposalState::review); // review, no colour: blue
    // One record stands for two files. The sync has to write a sidecar for the RAW file and
    // rewrite the JPEG, and each goes into its own count.
    pair.rawCompanion = OriginalFile { QStringLiteral("IMG_0003.CR3"), raw.size(), 0 };
    photo(QStringLiteral("IMG_0004.jpeg"), ProposalState::review); // red stays red
    photo(QStringLiteral("IMG_0005.CR3")); // gray: no Bridge label
    photo(QStringLiteral("IMG_0006.CR3")).error = QStringLiteral("无法读取");
    photo(QStringLiteral("IMG_0007.CR3")); // two sidecars of one stem: this one fails alone
    m_job.finderColors
        = std::map<QString, FinderColor> { { QStringLiteral("IMG_0004.jpeg"), FinderColor::red },
              { QStringLiteral("IMG_0005.CR3"), FinderColor::gray } };
    m_job.ratings = std::map<QString, int> { { QStringLiteral("IMG_0005.CR3"), 3 } };

    const Delivery::InPlaceXMPResult result = sync({ XMPLabelPreset::bridgeEN, 1, true, true, true });

    // The four are IMG_0001, 0002, 0005 and the RAW companion of 0003. The two JPEGs are 0003 and
    // 0004. IMG_0006 has an error and is in none of the counts, and 0007 is the single failure.
    EXPECT_EQ(result.writtenRAWCount, 4);
    EXPECT_EQ(result.writtenJPGCount, 2);
    EXPECT_EQ(result.skippedJPGCount, 0);
    EXPECT_EQ(result.failedCount, 1);
    EXPECT_EQ(result.warnings,
        QStringList { QStringLiteral(
            "IMG_0007.CR3：无法唯一匹配 RAW 与 XMP：IMG_0007.CR3。请检查同名文件或取消复制 XMP。") });
    // A failed match must leave the candidates alone, so this sidecar still has its old bytes.
    EXPECT_EQ(content(path(QStringLiteral("IMG_0007.xmp"))), sidecar);

    // The sidecar lands in the RAW file's own subfolder, with the extension replaced.
    const QByteArray first = content(path(QStringLiteral("A/IMG_0001.xmp")));
    EXPECT_TRUE(first.contains("xmp:Rating=\"1\"")) << first.toStdString();
    EXPECT_FALSE(first.contains("xmp:Label"));
    // The existing sidecar is updated under its own name, its other properties kept.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("IMG_0002.xmp"))));
    const QByteArray second = content(path(QStringLiteral("IMG_0002.XMP")));
    // The value changes from 2 to -1 where it stands: the next attribute still follows directly,
    // so the packet was edited and not written anew.
    EXPECT_TRUE(second.contains("xmp:Rating=\"-1\" crs:Exposure=\"+0.5\"")) << second.toStdString();
    const QByteArray third = content(path(QStringLiteral("IMG_0003.xmp")));
    EXPECT_TRUE(third.contains("xmp:Label=\"Review\"")) << third.toStdString();
    // The marks here are a rating of 0 and blue. In a new packet the 0 leaves no rating attribute
    // at all.
    EXPECT_FALSE(third.contains("xmp:Rating"));
    EXPECT_TRUE(content(path(QStringLiteral("IMG_0003.JPG"))).contains("xmp:Label=\"Review\""));
    const QByteArray fourth = content(path(QStringLiteral("IMG_0004.jpeg")));
    EXPECT_TRUE(fourth.contains("xmp:Label=\"Select\""));
    // A JPEG without a RAW companion carries its marks inside, so no sidecar may appear beside it.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("IMG_0004.xmp"))));
    const QByteArray fifth = content(path(QStringLiteral("IMG_0005.xmp")));
    EXPECT_TRUE(fifth.contains("xmp:Rating=\"3\""));
    EXPECT_FALSE(fifth.contains("xmp:Label"));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("IMG_0006.xmp"))));

    // RAW originals keep their bytes and their date.
    EXPECT_EQ(content(path(QStringLiteral("A/IMG_0001.CR3"))), raw);
    struct stat rawAfter;
    ASSERT_EQ(::stat(QFile::encodeName(path(QStringLiteral("A/IMG_0001.CR3"))).constData(), &rawAfter), 0);
    EXPECT_EQ(rawAfter.st_mtim.tv_sec, rawBefore.st_mtim.tv_sec);
    EXPECT_EQ(rawAfter.st_mtim.tv_nsec, rawBefore.st_mtim.tv_nsec);

    // Each rewritten JPEG is listed as it now is, and the job's records take that on.
    ASSERT_EQ(result.rewritten.size(), 2);
    for (const OriginalFile &rewritten : result.rewritten) {
        struct stat status;
        ASSERT_EQ(::stat(QFile::encodeName(path(rewritten.path)).constData(), &status), 0);
        EXPECT_EQ(rewritten.size, qint64(status.st_size));
        // Compared in the scale of StoredDate, the one the photo records use, and not in raw
        // seconds.
        EXPECT_DOUBLE_EQ(rewritten.modified, StoredDate::fromFileTime(status.st_mtim));
    }
    EXPECT_EQ(result.rewritten.first().path, QStringLiteral("IMG_0003.JPG"));
    // The total is 6 for seven photos, because the one with an error isn't counted. The report
    // gives the bare file name, without the folder A.
    EXPECT_EQ(m_progress.first(), std::make_tuple(0, 6, QStringLiteral("IMG_0001.CR3")));
    EXPECT_EQ(m_progress.last(), std::make_tuple(6, 6, QStringLiteral("已完成")));
}

TEST_F(InPlaceXMPSyncRun, WithoutJPEGWritingCountsJPEGsAsSkippedAndSkipsPhotosWithNothingToWrite)
{
    file(QStringLiteral("IMG_0001.CR3"), "raw");
    file(QStringLiteral("IMG_0001.JPG"), smallJPEG());
    const QByteArray jpeg = content(path(QStringLiteral("IMG_0001.JPG")));
    photo(QStringLiteral("IMG_0001.JPG")).rawCompanion
        = OriginalFile { QStringLiteral("IMG_0001.CR3"), 3, 0 };
    // This file doesn't exist on disk. With the reject mark off an excluded photo has no marks, so
    // it must be passed over before its JPEG is counted as skipped or failed.
    photo(QStringLiteral("IMG_0002.JPG"), ProposalState::alternate); // excluded, nothing to write
    m_job.ratings = std::map<QString, int> { { QStringLiteral("IMG_0001.JPG"), 5 } };

    const Delivery::InPlaceXMPResult result = sync({ XMPLabelPreset::lightroom, 0, false, false, false });

    EXPECT_EQ(result.writtenRAWCount, 1);
    EXPECT_EQ(result.skippedJPGCount, 1);
    EXPECT_EQ(result.writtenJPGCount + result.failedCount, 0);
    EXPECT_EQ(content(path(QStringLiteral("IMG_0001.JPG"))), jpeg);
    EXPECT_TRUE(content(path(QStringLiteral("IMG_0001.xmp"))).contains("xmp:Rating=\"5\""));
}

TEST_F(InPlaceXMPSyncRun, RecordsTheFirstTwentyFailuresAndGoesOn)
{
    for (int i = 0; i < 25; ++i) {
        // Pads the number to four digits: 7 becomes IMG_0007.jpg.
        const QString name = QStringLiteral("IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
        file(name, "not a JPEG at all");
        photo(name);
    }
    const Delivery::InPlaceXMPResult result = sync({ XMPLabelPreset::bridgeCN, 1, false, false, true });

    // The count goes on to 25 while the list of warnings stops at 20, so the last warning belongs
    // to IMG_0019.
    EXPECT_EQ(result.failedCount, 25);
    ASSERT_EQ(result.warnings.size(), 20);
    EXPECT_EQ(result.warnings.first(), QStringLiteral("IMG_0000.jpg：不是有效的 JPEG 文件"));
    EXPECT_EQ(result.warnings.last(), QStringLiteral("IMG_0019.jpg：不是有效的 JPEG 文件"));
    EXPECT_EQ(content(path(QStringLiteral("IMG_0007.jpg"))), QByteArray("not a JPEG at all"));
    // The reports are thinned out: for 25 photos they come at 0, at 16, at the last photo, 24, and
    // once more at the end.
    const QList<std::tuple<int, int, QString>> expected { { 0, 25, QStringLiteral("IMG_0000.jpg") },
        { 16, 25, QStringLiteral("IMG_0016.jpg") }, { 24, 25, QStringLiteral("IMG_0024.jpg") },
        { 25, 25, QStringLiteral("已完成") } };
    EXPECT_EQ(m_progress, expected);
}

TEST_F(InPlaceXMPSyncRun, ACancelledRunStillEndsItsProgressAndKeepsItsCounts)
{
    for (int i = 0; i < 500; ++i)
        photo(QStringLiteral("IMG_%1.CR3").arg(i, 4, 10, QLatin1Char('0')));
    int asked = 0;
    // The callback says no 100 times and yes from the 101st call on. The sync asks once per photo
    // before writing it, so IMG_0000 to IMG_0099 get sidecars and IMG_0100 doesn't. Asking more
    // often would break the count.
    const Delivery::InPlaceXMPResult result
        = sync({ XMPLabelPreset::bridgeCN, 1, false, false, false }, [&] { return ++asked > 100; });

    EXPECT_EQ(result.writtenRAWCount, 100);
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("IMG_0099.xmp"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("IMG_0100.xmp"))));
    // The closing report shows the full total even though 400 photos weren't reached, so a
    // progress display still comes to its end.
    EXPECT_EQ(m_progress.last(), std::make_tuple(500, 500, QStringLiteral("已完成")));

    m_job = WeddingJob();
    // An empty plan still counts as stored. Without it the sync would call the proposal callback,
    // which fails the test.
    m_job.plan.emplace();
    sync({});
    EXPECT_EQ(m_progress, (QList<std::tuple<int, int, QString>> { { 0, 0, QStringLiteral("已完成") } }));
}

TEST(InPlaceXMPSync, ProposesOnlyWithoutAStoredPlan)
{
    WeddingJob job;
    Photo photo;
    photo.path = QStringLiteral("IMG_0001.CR3");
    job.photos.append(photo);
    int proposed = 0;
    const auto propose = [&](const WeddingJob &) {
        ++proposed;
        return std::map<QString, Proposal> { { photo.path, Proposal { ProposalState::alternate } } };
    };
    // Excluded by the fresh proposal and nothing to mark: no file is touched.
    Delivery::syncXMPInPlace(
        job, {}, [](int, int, const QString &) {}, propose);
    EXPECT_EQ(proposed, 1);
    // Sets a plan with no entries. The second run must accept it as it is, so the counter stays at
    // 1.
    job.plan.emplace();
    Delivery::syncXMPInPlace(
        job, {}, [](int, int, const QString &) {}, propose);
    EXPECT_EQ(proposed, 1);
}

TEST(InPlaceXMPSync, RewrittenFilesUpdateTheRecordsThatHoldThem)
{
    WeddingJob job;
    Photo own;
    own.path = QStringLiteral("IMG_0001.JPG");
    own.size = 10;
    Photo paired;
    paired.path = QStringLiteral("IMG_0002.CR3");
    // The JPEG is the companion here and the RAW file the main record, so the rewritten path has
    // to be looked up in both places.
    paired.rawCompanion = OriginalFile { QStringLiteral("IMG_0002.JPG"), 20, 1 };
    Photo untouched;
    untouched.path = QStringLiteral("IMG_0003.JPG");
    untouched.size = 30;
    job.photos = { own, paired, untouched };

    const WeddingJob updated = Delivery::withRewrittenFiles(job,
        { OriginalFile { QStringLiteral("IMG_0001.JPG"), 11, 100 },
            OriginalFile { QStringLiteral("IMG_0002.JPG"), 21, 200 } });

    EXPECT_EQ(updated.photos[0].size, 11);
    EXPECT_EQ(updated.photos[0].modified, 100);
    // Only the companion takes on the new size and date. The record's own size stays 0, as it
    // describes the RAW file.
    EXPECT_EQ(updated.photos[1].size, 0);
    EXPECT_EQ(updated.photos[1].rawCompanion, (OriginalFile { QStringLiteral("IMG_0002.JPG"), 21, 200 }));
    EXPECT_EQ(updated.photos[2], untouched);
}

} // namespace
