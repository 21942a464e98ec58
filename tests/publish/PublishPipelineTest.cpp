/*
 * Sends small generated pictures through the publish pipeline and checks both what lands on disk
 * and what the returned summary says: sizes, names, order, failures, notes and progress. The
 * fixture keeps the pictures in one temporary folder and publishes into another, and its run()
 * records the progress calls for the tests to read once the run has returned. Where a load, a
 * render error, a stop or the clock matters, a test puts its own function into RunServices, so the
 * outcome doesn't hang on the machine. Writing under a taken name and dying mid-write are tested
 * one level lower, on PublishOutput::writeNew with an open folder descriptor. The output folder
 * lives as long as the test, so runs that want free names pass different project names.
 */
#include "publish/PublishPipeline.h"
#include "model/FileDescriptor.h"
#include "publish/PublishEngine.h"
#include "publish/PublishError.h"
#include "publish/PublishOutput.h"
#include "publish/PublishStudioModel.h"

#include "PublishGate.h"
#include "QtPrinters.h"
#include "TestImages.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>

#include <exiv2/exiv2.hpp>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// A file that can't be opened reads as empty, so a comparison with expected text fails instead of
// stopping the test. Two missing files would compare equal.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Gives -1 when the path is missing or is no folder, which O_DIRECTORY ensures. The descriptor is
// the caller's to close; the tests hand it to a FileDescriptor.
int openFolder(const QString &path)
{
    return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

class PublishPipelineTest : public testing::Test {
protected:
    // Makes missing parent folders first, so "day1/IMG_0001.jpg" and "day2/IMG_0001.jpg" can carry
    // the same file name. A second call with the same path replaces the picture.
    QString source(const QString &relative, const QImage &image = TestImages::quadrants(600, 800))
    {
        const QString path = m_sources.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        TestImages::writeFile(path, TestImages::jpeg(image));
        return path;
    }

    // Progress starts afresh here, so m_progress describes the latest run alone.
    PublishSummary run(const QList<PublishSource> &sources, const PublishSettings &settings,
        const QString &project = QStringLiteral("婚礼"), const PublishPipeline::RunServices &services = {})
    {
        m_progress.clear();
        return PublishPipeline::run(
            sources, settings, project, QUrl::fromLocalFile(m_out.path()),
            [this](int done, int total) {
                // Progress may arrive from several worker threads, and an append to the list isn't
                // atomic. The tests read the list without the lock, which holds because they do so
                // after the run has ended.
                const std::lock_guard lock(m_progressMutex);
                m_progress.append({ done, total });
            },
            services);
    }

    QString out(const QString &relative) const { return m_out.filePath(relative); }

    // Hidden files are listed too, so a stray one shows up in an exact comparison. Sorting by name
    // puts "a-2.jpg" before "a.jpg", since "-" comes before "." in the character order; the
    // expected lists below follow that.
    QStringList names(const QString &folder) const
    {
        return QDir(out(folder)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    QTemporaryDir m_sources, m_out;
    std::mutex m_progressMutex;
    QList<std::pair<int, int>> m_progress;
};

TEST_F(PublishPipelineTest, EveryTargetLayoutAndKindOfSourceGivesExactSizes)
{
    const QImage upright = TestImages::quadrants(600, 800);
    // Covers upright, wide and rotated JPEGs, two extreme shapes and four other formats. The
    // entries without source() are bare paths, written below.
    const QList<PublishSource> sources = {
        { source("portrait.jpg"), {} },
        { source("landscape.jpg", TestImages::quadrants(800, 600)), {} },
        { source("turned.jpg"), {} },
        { m_sources.filePath("dot.png"), {} },
        { m_sources.filePath("strip.png"), {} },
        { m_sources.filePath("phone.heic"), {} },
        { m_sources.filePath("web.webp"), {} },
        { m_sources.filePath("scan.tif"), {} },
    };
    // Replaces the plain picture source() wrote. The pixels are stored turned and Exif orientation
    // 6 turns them back, so the pipeline has to honour the tag to see a 600 by 800 picture.
    TestImages::writeFile(sources[2].path,
        TestImages::withExifOrientation(TestImages::jpeg(TestImages::storedFor(upright, 6)), 6));
    // One pixel has to be enlarged to the full canvas, and the strip is 200 times as wide as it is
    // high. Rounding either to a side of zero would show here as a failure or a wrong size.
    TestImages::writeFile(sources[3].path, TestImages::encoded(TestImages::quadrants(1, 1), "PNG"));
    TestImages::writeFile(sources[4].path, TestImages::encoded(TestImages::quadrants(20000, 100), "PNG"));
    TestImages::writeFile(sources[5].path, TestImages::heic(upright));
    TestImages::writeFile(sources[6].path, TestImages::encoded(upright, "WEBP"));
    TestImages::writeFile(sources[7].path, TestImages::encoded(upright, "TIFF"));

    PublishSettings settings;
    for (const PublishTarget target : allCases<PublishTarget>())
        settings.targets.insert(target);
    for (const PublishFit fit : allCases<PublishFit>()) {
        SCOPED_TRACE(rawValue(fit).toStdString());
        // The text watermark is drawn in one of the fits, so the loop covers runs with and without
        // a mark without doubling the work.
        settings.fit = fit;
        settings.watermark.kind
            = fit == PublishFit::fit ? WatermarkConfig::Kind::text : WatermarkConfig::Kind::none;
        // The fit's raw value serves as the project name, which gives each pass its own folder and
        // free file names.
        const PublishSummary summary = run(sources, settings, rawValue(fit));
        EXPECT_TRUE(summary.failures.isEmpty()) << summary.failures.join('\n').toStdString();
        // 8 sources times 5 targets. The assertion catches a missing output, which the loop over
        // the results could not notice.
        ASSERT_EQ(summary.results.size(), 8 * 5);
        for (const PublishResult &result : summary.results) {
            const QString path = result.output.toLocalFile();
            const PublishSpec spec = PublishTargets::spec(result.target);
            // The size is read back from the file and not taken from the summary, so it tests what
            // was really encoded.
            EXPECT_EQ(QImageReader(path).size(), QSize(spec.width, spec.height)) << path.toStdString();
            EXPECT_EQ(result.bytes, QFileInfo(path).size());
        }
    }
}

TEST_F(PublishPipelineTest, OutputTreeNamesOrderAndProgress)
{
    // Two different pictures share a file name, so the default names have to tell them apart by
    // number.
    const QList<PublishSource> sources = { { source("day1/IMG_0001.jpg"), {} },
        { source("day2/IMG_0001.jpg"), {} }, { source("c.jpg"), {} } };
    const PublishSummary summary = run(sources, PublishSettings {});
    EXPECT_TRUE(summary.failures.isEmpty());
    QStringList written;
    // Pairs the path below the output root with the source's name, so one comparison checks
    // folder, file name and order of the results.
    for (const PublishResult &result : summary.results)
        written.append(
            QDir(m_out.path()).relativeFilePath(result.output.toLocalFile()) + " " + result.source);
    // Results follow the order of the sources, and of the targets within each source, though
    // sources are worked on in parallel. The number belongs to the source: both outputs of the
    // first picture are 01, and both of the third are 03.
    EXPECT_EQ(written,
        QStringList({
            "婚礼/xhs-34/婚礼-小红书竖版-01.jpg IMG_0001.jpg",
            "婚礼/moments-45/婚礼-朋友圈竖版-01.jpg IMG_0001.jpg",
            "婚礼/xhs-34/婚礼-小红书竖版-02.jpg IMG_0001.jpg",
            "婚礼/moments-45/婚礼-朋友圈竖版-02.jpg IMG_0001.jpg",
            "婚礼/xhs-34/婚礼-小红书竖版-03.jpg c.jpg",
            "婚礼/moments-45/婚礼-朋友圈竖版-03.jpg c.jpg",
        }));
    // These two come from the same source, so the id has to tell outputs apart and not just
    // sources.
    EXPECT_NE(summary.results[0].id, summary.results[1].id);
    ASSERT_EQ(m_progress.size(), 6);
    // 3 sources times 2 targets make 6 steps. Calls may be recorded out of order, so the test
    // counts the calls that report completion instead of looking at the last one.
    EXPECT_EQ(
        std::count_if(m_progress.cbegin(), m_progress.cend(), [](auto p) { return p.first == p.second; }), 1);
    for (const auto &[done, total] : m_progress)
        EXPECT_EQ(total, 6);

    // "{original}" twice: the second of the same name gets "-2"; a template without placeholders numbers
    // every output of a folder after the first.
    PublishSettings original;
    original.targets = { PublishTarget::xhs11 };
    original.naming = QStringLiteral("{original}");
    // Projects "b" and "c" keep these runs apart, so the suffixes come from clashes within one run
    // and not from files an earlier run left.
    run(sources, original, "b");
    EXPECT_EQ(names("b/xhs-11"), QStringList({ "IMG_0001-2.jpg", "IMG_0001.jpg", "c.jpg" }));
    original.naming = QStringLiteral("cover");
    run(sources, original, "c");
    EXPECT_EQ(names("c/xhs-11"), QStringList({ "cover-2.jpg", "cover-3.jpg", "cover.jpg" }));
}

TEST_F(PublishPipelineTest, NoTargetsNoSourcesAndFailuresOneByOne)
{
    PublishSettings none;
    // Default settings already hold targets, so they have to be cleared to get a run with none.
    // Such a run stops before it makes the project folder.
    none.targets.clear();
    const PublishSummary nothing = run({ { source("a.jpg"), {} } }, none);
    EXPECT_TRUE(nothing.results.isEmpty());
    EXPECT_EQ(nothing.failures, QStringList({ "没有选择平台" }));
    EXPECT_TRUE(m_progress.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(out("婚礼")));

    PublishSettings one;
    one.targets = { PublishTarget::xhs11 };
    // With a target but no sources the run succeeds, and the target's folder is still made.
    // Without outputs to count there is no progress call.
    const PublishSummary empty = run({}, one);
    EXPECT_TRUE(empty.results.isEmpty() && empty.failures.isEmpty());
    EXPECT_TRUE(QFileInfo(out("婚礼/xhs-11")).isDir());
    EXPECT_TRUE(m_progress.isEmpty());

    // An unreadable source counts all its outputs as done; a render failure and a write failure name
    // the source and the target. A file where a target's folder belongs fails each write into it.
    TestImages::writeFile(m_sources.filePath("broken.jpg"), "not a picture");
    QDir().mkpath(out("p"));
    // An ordinary file takes the place of the target folder. It has to be there before the run,
    // and its text is compared afterwards to show it was left alone.
    TestImages::writeFile(out("p/douyin-916"), "in the way");
    PublishSettings two;
    two.targets = { PublishTarget::xhs11, PublishTarget::douyin916 };
    PublishPipeline::RunServices services;
    // Fails the 800 pixel wide picture and passes the others to the real engine. One run thus has
    // a write failure, an unreadable source and render failures side by side.
    services.render = [](const QImage &picture, const PublishSpec &spec, const PublishSettings &settings,
                          const QList<PublishFaceBox> &faces) {
        if (picture.width() == 800)
            throw PublishError(PublishError::Kind::renderFailed, QStringLiteral("无法创建画布"));
        return PublishEngine::render(picture, spec, settings, faces);
    };
    const PublishSummary summary = run({ { source("a.jpg"), {} }, { m_sources.filePath("broken.jpg"), {} },
                                           { source("wide.jpg", TestImages::quadrants(800, 600)), {} } },
        two, "p", services);
    // The failures come in source order. broken.jpg has one line without a target, while wide.jpg
    // has one for each target.
    EXPECT_EQ(summary.failures,
        QStringList({
            "a.jpg → 抖音 · "
            "竖屏：写入失败：p-抖音竖屏-01.jpg：“douyin-916”不是文件夹（可能是链接），未写入。",
            "读不出这张图：broken.jpg",
            "wide.jpg → 小红书 · 方图：渲染失败：无法创建画布",
            "wide.jpg → 抖音 · 竖屏：渲染失败：无法创建画布",
        }));
    ASSERT_EQ(summary.results.size(), 1);
    EXPECT_EQ(summary.results[0].output.toLocalFile(), out("p/xhs-11/p-小红书方图-01.jpg"));
    EXPECT_EQ(contents(out("p/douyin-916")), "in the way");
    // The total is 3 sources times 2 targets. a.jpg and wide.jpg take two calls each and
    // broken.jpg one call that advances the count by two, so 6 is reached once in 5 calls. Failed
    // outputs count as done too.
    EXPECT_EQ(std::count_if(m_progress.cbegin(), m_progress.cend(), [](auto p) { return p.first == 6; }), 1);
    EXPECT_EQ(m_progress.size(), 5); // one for the unreadable source, one for each other output

    // Without an output folder nothing is written anywhere.
    const PublishSummary nowhere = PublishPipeline::run({ { source("a.jpg"), {} } }, one, "p", QUrl(), {});
    EXPECT_EQ(nowhere.failures, QStringList({ "a.jpg → 小红书 · 方图：写入失败：p-小红书方图-01.jpg" }));
}

// A FIFO named like a picture, as a source (one that was a file when it was added) and as the logo: the
// run ends without waiting on it and writes every other output. The refused source is unreadable; the
// refused logo leaves the outputs unmarked, which the summary says once, not as a failure.
TEST_F(PublishPipelineTest, AFifoSourceOrLogoNeverHoldsTheRun)
{
    const QString fifo = m_sources.filePath("x.jpg");
    TestImages::makeFifo(fifo);
    PublishSettings settings;
    settings.targets = { PublishTarget::xhs11, PublishTarget::moments45 };
    settings.watermark.kind = WatermarkConfig::Kind::image;
    settings.watermark.imagePath = fifo;
    // The FIFO stands between two good pictures, so the outputs of b.jpg show that the run went on
    // past it.
    const QList<PublishSource> sources = { { source("a.jpg"), {} }, { fifo, {} }, { source("b.jpg"), {} } };
    // The result is empty if the run had to be freed from waiting on the FIFO, which makes a hang
    // a failed assertion instead of a stuck test.
    const std::optional<PublishSummary> summary
        = TestImages::unblocked(fifo, [&] { return run(sources, settings); });
    ASSERT_TRUE(summary) << "the run waited on the FIFO";
    EXPECT_EQ(summary->failures, QStringList({ "读不出这张图：x.jpg" }));
    EXPECT_EQ(summary->notes, QStringList({ "未加水印：无法读取水印图片 x.jpg" }));
    // The two readable sources give two outputs each. Their sizes and names don't depend on the
    // logo, so its refusal costs no output.
    EXPECT_EQ(summary->results.size(), 4);

    // A logo that can be read draws: no note.
    settings.watermark.imagePath = source("logo.jpg");
    EXPECT_TRUE(run({ { source("c.jpg"), {} } }, settings).notes.isEmpty());
}

// A JPEG cut short is refused as the scan refuses it, as a source and as the logo: it would come out grey
// from where it was cut.
TEST_F(PublishPipelineTest, AJpegCutShortIsRefusedAsASourceAndAsTheLogo)
{
    // Noise compresses badly, so the cut at half the bytes falls within the picture data and
    // leaves the header whole. A check of the header alone would accept this file.
    const QByteArray whole = TestImages::jpeg(TestImages::noise(600, 800));
    const QString cut = m_sources.filePath("cut.jpg");
    TestImages::writeFile(cut, whole.left(whole.size() / 2));
    PublishSettings settings;
    settings.targets = { PublishTarget::xhs11 };
    settings.watermark.kind = WatermarkConfig::Kind::image;
    settings.watermark.imagePath = cut;
    const PublishSummary summary = run({ { cut, {} }, { source("a.jpg"), {} } }, settings);
    EXPECT_EQ(summary.failures, QStringList({ "读不出这张图：cut.jpg" }));
    EXPECT_EQ(summary.notes, QStringList({ "未加水印：无法读取水印图片 cut.jpg" }));
    ASSERT_EQ(summary.results.size(), 1);
    EXPECT_EQ(summary.results[0].source, "a.jpg");
}

// The line of a source that can't be read names it once. A name on disk that is not valid UTF-8 (it
// reaches the studio with U+FFFD for what can't be decoded) says so and what to do, and is never read as
// the file beside it whose name really holds U+FFFD; such a file alone is published as any other.
TEST_F(PublishPipelineTest, ASourceThatCantBeReadIsNamedOnceWithItsCause)
{
    // The names below are built as bytes, because a QString can't hold a byte that isn't valid
    // UTF-8 without changing it.
    const QByteArray folder = QFile::encodeName(m_sources.path()) + '/';
    const QString replacement(QChar::ReplacementCharacter);
    TestImages::writeFile(m_sources.filePath("broken.jpg"), "not a picture");
    const QString locked = source("locked.jpg");
    ASSERT_TRUE(QFile::setPermissions(locked, {}));
    // The byte FF occurs nowhere in valid UTF-8.
    const QList<QByteArray> undecodableNames = { "a\xFF.jpg", "b\xFF.jpg" };
    // Removed here: a listing by text can't reach them.
    const auto removed = qScopeGuard([&] {
        for (const QByteArray &name : undecodableNames)
            ::unlink(folder + name);
    });
    for (const QByteArray &name : undecodableNames)
        TestImages::writeNativeFile(folder + name, TestImages::jpeg(TestImages::quadrants(600, 800)));
    // Puts a readable file beside the undecodable "b" name whose decoded text is the same. The "a"
    // name has no such neighbour, so the test covers both a path that leads nowhere and one that
    // leads to the wrong picture.
    source("b" + replacement + ".jpg");
    const QString alone = source("c" + replacement + ".jpg");

    // Chosen alone, a name that is not UTF-8 is taken as a folder's listing takes it.
    const QString undecodable = QFile::decodeName(folder + "a\xFF.jpg");
    EXPECT_EQ(PublishStudioModel::sourcesOf({ QUrl::fromLocalFile(undecodable) }),
        QList<PublishSource>({ { undecodable, {} } }));

    PublishSettings settings;
    settings.targets = { PublishTarget::xhs11 };
    const PublishSummary summary
        = run({ { m_sources.filePath("broken.jpg"), {} }, { locked, {} }, { undecodable, {} },
                  { QFile::decodeName(folder + "b\xFF.jpg"), {} }, { alone, {} } },
            settings);
    // Permissions don't keep root from reading.
    const bool root = ::geteuid() == 0;
    QStringList expected = { "读不出这张图：broken.jpg", "读不出这张图：locked.jpg",
        "a" + replacement + ".jpg：文件名不是有效的 UTF-8 编码，无法读取：请先重命名",
        "b" + replacement + ".jpg：文件名不是有效的 UTF-8 编码，无法读取：请先重命名" };
    // Index 1 is the line for locked.jpg. Root reads that file in spite of its permissions, so the
    // line goes and a second result appears.
    if (root)
        expected.removeAt(1);
    EXPECT_EQ(summary.failures, expected);
    ASSERT_EQ(summary.results.size(), root ? 2 : 1);
    EXPECT_EQ(summary.results.last().source, "c" + replacement + ".jpg");
}

// The publish benchmark's median write time counts the outputs that were rendered: a source that can't
// be read adds no time of its own (it once added the time since the clock's start, read on a worker
// that had rendered nothing). No median of a step can exceed the run it is part of.
TEST_F(PublishPipelineTest, TheBenchmarksWriteMedianCountsRenderedOutputsOnly)
{
    // The name sorts before b.jpg, and the benchmark gets the folder, so it meets the unreadable
    // picture as well as the good one.
    TestImages::writeFile(m_sources.filePath("a-broken.jpg"), "not a picture");
    source("b.jpg");
    QProcess bench;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Lets the benchmark start on a machine without a display.
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    bench.setProcessEnvironment(environment);
    bench.start(QStringLiteral(SV_PUBLISH_BENCH), { m_sources.path(), "--output", m_out.path() });
    ASSERT_TRUE(bench.waitForFinished(120'000));
    const QString printed = QString::fromUtf8(bench.readAllStandardOutput());
    const QRegularExpressionMatch run = QRegularExpression(" in ([0-9.]+) s: ").match(printed);
    const QRegularExpressionMatch write = QRegularExpression(" write ([0-9.]+) ms").match(printed);
    // Without both numbers in the printed text the comparison below would have nothing to compare,
    // so a changed format fails here and shows the text.
    ASSERT_TRUE(run.hasMatch() && write.hasMatch()) << printed.toStdString();
    // The run's seconds are printed to two decimals.
    EXPECT_LE(write.captured(1).toDouble(), run.captured(1).toDouble() * 1000 + 10) << printed.toStdString();
}

TEST_F(PublishPipelineTest, NothingIsEverOverwritten)
{
    // A file already at the first name, and a source that is itself the first candidate.
    PublishSettings settings;
    settings.targets = { PublishTarget::xhs11 };
    QDir().mkpath(out("婚礼/xhs-11"));
    // Takes the name the run would choose first. The suffix goes after the number, giving 01-2,
    // and the text shows whether the old file survived.
    TestImages::writeFile(out("婚礼/xhs-11/婚礼-小红书方图-01.jpg"), "keep me");
    const PublishSummary first = run({ { source("a.jpg"), {} } }, settings);
    ASSERT_EQ(first.results.size(), 1);
    EXPECT_EQ(first.results[0].output.toLocalFile(), out("婚礼/xhs-11/婚礼-小红书方图-01-2.jpg"));
    EXPECT_EQ(contents(out("婚礼/xhs-11/婚礼-小红书方图-01.jpg")), "keep me");

    settings.naming = QStringLiteral("{original}");
    // This source lies in the folder its own output goes to, and "{original}" makes its own name
    // the first candidate. Writing there would destroy the photographer's picture.
    const QString inside = out("婚礼/xhs-11/IMG_7.jpg");
    TestImages::writeFile(inside, TestImages::jpeg(TestImages::quadrants(300, 300)));
    const QByteArray before = contents(inside);
    const PublishSummary second = run({ { inside, {} } }, settings);
    ASSERT_EQ(second.results.size(), 1);
    EXPECT_EQ(second.results[0].output.toLocalFile(), out("婚礼/xhs-11/IMG_7-2.jpg"));
    EXPECT_EQ(contents(inside), before);
    // The finished outputs must leave no temporary names beside them.
    EXPECT_FALSE(names("婚礼/xhs-11").join(' ').contains("sv-tmp-"));
}

TEST_F(PublishPipelineTest, QualityIsClampedAndNoMetadataTravels)
{
    const QString tagged = source("tagged.jpg");
    {
        // Tags the source in Exif, XMP and the JPEG comment, a GPS entry among them, so the empty
        // results below mean something.
        const auto image = Exiv2::ImageFactory::open(QFile::encodeName(tagged).toStdString());
        image->readMetadata();
        image->exifData()["Exif.Image.Make"] = "Camera";
        image->exifData()["Exif.GPSInfo.GPSLatitudeRef"] = "N";
        image->xmpData()["Xmp.dc.title"] = "title";
        image->setComment("comment");
        image->writeMetadata();
    }
    // The fraction becomes a whole percentage held between 40 and 100: 0.2 is raised to 40, 0.905
    // is 90.5 and rounds to 91, and 1.3 is lowered to 100.
    EXPECT_EQ(PublishOutput::jpegQuality(0.2), 40);
    EXPECT_EQ(PublishOutput::jpegQuality(0.905), 91);
    EXPECT_EQ(PublishOutput::jpegQuality(1.3), 100);
    QMap<double, QByteArray> written;
    for (const double quality : { 0.2, 0.4, 0.9, 1.0, 1.3 }) {
        PublishSettings settings;
        settings.targets = { PublishTarget::xhs11 };
        settings.quality = quality;
        settings.stripLocation = false; // outputs never carry the source's metadata whatever it says
        // The quality serves as the project name, so each output gets its own folder and no
        // suffix.
        const PublishSummary summary = run({ { tagged, {} } }, settings, QString::number(quality));
        ASSERT_EQ(summary.results.size(), 1);
        written[quality] = contents(summary.results[0].output.toLocalFile());
    }
    // Equal bytes show that 0.2 was encoded as 0.4 and 1.3 as 1.0. The unequal pairs show that
    // quality inside the range does reach the encoder.
    EXPECT_EQ(written[0.2], written[0.4]);
    EXPECT_EQ(written[1.3], written[1.0]);
    EXPECT_NE(written[0.4], written[0.9]);
    EXPECT_NE(written[0.9], written[1.0]);

    const QByteArray &bytes = written[0.9];
    // Reads the output from memory. The reference into the map keeps those bytes alive as long as
    // the image.
    const auto image
        = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte *>(bytes.constData()), bytes.size());
    image->readMetadata();
    EXPECT_TRUE(image->exifData().empty());
    EXPECT_TRUE(image->xmpData().empty());
    EXPECT_TRUE(image->iptcData().empty());
    EXPECT_TRUE(image->comment().empty());
}

TEST_F(PublishPipelineTest, AKilledWriteLeavesNoFileAtTheFinalName)
{
    // Forked, so that the child writes in this test's folder; the file-size limit kills it mid-write.
    GTEST_FLAG_SET(death_test_style, "fast");
    const QByteArray bytes = PublishOutput::encodeJpeg(TestImages::noise(1080, 1080), 0.9);
    // The picture has to be well above the 100,000 byte limit, or the write would finish and the
    // child would not be killed.
    ASSERT_GT(bytes.size(), 200'000);
    const QString target = out("out.jpg");
    rlimit limit;
    limit.rlim_cur = limit.rlim_max = 100'000;
    // Opened before the fork, so the child inherits the descriptor and writes into the same
    // folder.
    const FileDescriptor folder(openFolder(out(".")));
    // The statement runs in the forked child, so the limit doesn't touch the test's own process.
    // Going over it raises SIGXFSZ, whose default action ends the child.
    EXPECT_EXIT(
        {
            ::setrlimit(RLIMIT_FSIZE, &limit);
            PublishOutput::writeNew(bytes, folder.get(), [] { return QStringLiteral("out.jpg"); });
        },
        testing::KilledBySignal(SIGXFSZ), "");
    EXPECT_FALSE(QFileInfo::exists(target));
    // A killed process can't tidy up, so its partial file stays under a temporary name. The final
    // name is absent, and collect() doesn't list the leftover as an output.
    const QStringList left = names(".");
    ASSERT_EQ(left.size(), 1);
    EXPECT_TRUE(left[0].startsWith("sv-tmp-"));
    EXPECT_TRUE(PublishPipeline::collect(QUrl::fromLocalFile(m_out.path())).isEmpty());
}

TEST_F(PublishPipelineTest, ANameTakenMeanwhileGetsTheNextOne)
{
    const FileDescriptor folder(openFolder(out(".")));
    int asked = 0;
    // The function is asked for a name again when the one it gave turns out to be taken. Creating
    // the file inside the first call places it exactly between the choice of the name and its use.
    const QString written = PublishOutput::writeNew("picture", folder.get(), [&] {
        if (asked++ == 0) {
            // Another program takes the name after it was found free.
            TestImages::writeFile(out("a.jpg"), "theirs");
            return QStringLiteral("a.jpg");
        }
        return QStringLiteral("a-2.jpg");
    });
    EXPECT_EQ(written, "a-2.jpg");
    EXPECT_EQ(contents(out("a.jpg")), "theirs");
    EXPECT_EQ(contents(out("a-2.jpg")), "picture");
    // An exact list also shows that no temporary file stayed behind.
    EXPECT_EQ(names("."), QStringList({ "a-2.jpg", "a.jpg" }));
}

TEST_F(PublishPipelineTest, AtMostFourSourcesAtOnceOnTheNamedPool)
{
    QList<PublishSource> sources;
    // These files are never created; the load function below stands in for reading them.
    for (int i = 0; i < 10; ++i)
        sources.append({ m_sources.filePath(QStringLiteral("%1.jpg").arg(i)), {} });
    Gate gate;
    PublishPipeline::RunServices services;
    services.load = [&](const QString &, int) { return gate.load(); };
    PublishSettings settings;
    settings.targets = { PublishTarget::xhs11 };
    PublishSummary summary;
    // The run blocks while its loads wait at the gate, so it needs a thread of its own. The
    // summary is read after the join, when nothing writes to it any more.
    std::thread runner([&] { summary = run(sources, settings, "gated", services); });
    ASSERT_TRUE(gate.waitForStarted(4));
    // Waiting for 4 proves that at least four began. The pause gives a fifth the time to start, if
    // nothing held it back.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(gate.startedNow(), 4);
    // One finished load frees one place, so the count goes from 4 to 5 and stays there.
    gate.open(1);
    ASSERT_TRUE(gate.waitForStarted(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(gate.startedNow(), 5);
    gate.open(10);
    runner.join();
    EXPECT_EQ(summary.results.size(), 10);
    // One entry for each of the 10 loads, each naming the pipeline's pool, so no load ran on the
    // calling thread or on another pool.
    EXPECT_EQ(gate.threads, QStringList(10, QString::fromLatin1(PublishPipeline::poolName)));
    EXPECT_EQ(m_progress.size(), 10);
}

TEST_F(PublishPipelineTest, AStopEndsTheRunAfterTheSourcesInWork)
{
    QList<PublishSource> sources;
    for (int i = 0; i < 10; ++i)
        sources.append({ m_sources.filePath(QStringLiteral("%1.jpg").arg(i)), {} });
    Gate gate;
    // Set by the test while the run asks for it from other threads, hence atomic.
    std::atomic<bool> stop = false;
    PublishPipeline::RunServices services;
    services.load = [&](const QString &, int) { return gate.load(); };
    services.stopRequested = [&] { return stop.load(); };
    PublishSettings settings;
    settings.targets = { PublishTarget::xhs11, PublishTarget::moments11 };
    PublishSummary summary;
    std::thread runner([&] { summary = run(sources, settings, "stopped", services); });
    ASSERT_TRUE(gate.waitForStarted(4));
    // The stop has to be set before the gate opens. The other way round, a freed place could take
    // a fifth source first.
    stop = true;
    gate.open(10);
    runner.join();
    EXPECT_EQ(gate.startedNow(), 4);
    // The four sources in work still write both targets, 4 times 2. The six not begun are no
    // failures and leave no line in the summary.
    EXPECT_EQ(summary.results.size(), 8);
    EXPECT_TRUE(summary.failures.isEmpty());
}

TEST_F(PublishPipelineTest, TheDateIsReadOnceAtTheStart)
{
    int reads = 0;
    PublishPipeline::RunServices services;
    // The time is a tenth of a second before the new year, when a second reading in a real run
    // could split the outputs over two dates. This clock gives the same answer each time, so the
    // count of readings is what shows it was asked once.
    services.now = [&] {
        ++reads;
        return QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59, 900));
    };
    PublishSettings settings;
    settings.targets = { PublishTarget::xhs11, PublishTarget::douyin916 };
    settings.naming = QStringLiteral("{date}-{index}");
    run({ { source("a.jpg"), {} }, { source("b.jpg"), {} } }, settings, "d", services);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(names("d/xhs-11"), QStringList({ "20241231-01.jpg", "20241231-02.jpg" }));
}

} // namespace
