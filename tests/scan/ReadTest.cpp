/*
 * Runs Intake::read on real files in a temporary source folder and checks both the returned Photo
 * and the preview left in a second temporary folder. The fixture makes the pictures and passes in
 * vision callbacks that count their calls, so a test can tell whether a step ran. The failure
 * tests fix how much survives at each stage: an unreadable picture keeps just the input's fields,
 * a failed preview also keeps the metadata, and a throwing vision step leaves photo and preview
 * usable. Other tests cover rescans, parallel reads and file names that aren't valid UTF-8.
 */
#include "scan/Read.h"
#include "scan/Enumerate.h"

#include "ExifFixture.h"
#include "TestImages.h"
#include "TinyDng.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <new>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// A source folder and a preview folder, with pictures made on demand.
class ReadTest : public ::testing::Test {
protected:
    QString root() const { return m_root.path(); }
    QString cache() const { return m_cache.path(); }

    // A 600 x 400 JPEG of four flat quadrants, with the given Exif.
    InputPhoto jpeg(const QString &name, const QList<ExifFixture::Entry> &exif = {}, QColor fill = {})
    {
        QImage image(600, 400, QImage::Format_RGB32);
        // A default QColor is invalid, which is how callers without a fill get the quadrants.
        if (fill.isValid()) {
            image.fill(fill);
        } else {
            QPainter painter(&image);
            painter.fillRect(0, 0, 300, 200, Qt::red);
            painter.fillRect(300, 0, 300, 200, Qt::green);
            painter.fillRect(0, 200, 300, 200, Qt::blue);
            painter.fillRect(300, 200, 300, 200, Qt::yellow);
        }
        EXPECT_TRUE(image.save(m_root.filePath(name), "JPEG", 95));
        // Must follow the save, which would otherwise replace the file and drop the tags.
        if (!exif.isEmpty())
            ExifFixture::write(m_root.filePath(name), exif);
        return input(name);
    }
    // Stores the bytes as given, so a name's ending and its content can disagree.
    InputPhoto file(const QString &name, const QByteArray &bytes)
    {
        QFile f(m_root.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return input(name);
    }
    QByteArray bytesOf(const QString &name) const
    {
        QFile f(m_root.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    // Size and time are made up rather than taken from disk, so finding 1234 and 5678.5 in a Photo
    // shows that read copied them from its input.
    static InputPhoto input(const QString &name) { return InputPhoto { name, 1234, 5678.5, std::nullopt }; }

    // The index names the preview, 17 giving "17.jpg"; reads that share an index therefore write
    // to the same file.
    Photo read(
        const InputPhoto &in, int index = 17, ShootingType type = ShootingType::wedding, bool refine = false)
    {
        return Intake::read(in, root(), cache(), index, type, refine, m_vision);
    }

    QTemporaryDir m_root, m_cache;
    int m_inspections = 0;
    int m_refinements = 0;
    // The first callback is the inspection, the second the group-eye refinement. The inspection
    // sets portraitFramingChecked to true so that a test can see whether read keeps or replaces
    // that value. Both change plain int counters, so this object must not be shared between
    // threads.
    Intake::ReadVision m_vision { [this](const QImage &picture, ShootingType,
                                      const ImageProperties &properties, Photo &photo) {
                                     ++m_inspections;
                                     EXPECT_LE(qMax(picture.width(), picture.height()), 1280);
                                     EXPECT_EQ(photo.blocks.size(), 192); // measured before the inspection
                                     photo.portraitFramingChecked = true;
                                     photo.topics = QList<Topic> {};
                                     Q_UNUSED(properties);
                                 },
        [this](Photo &, const QString &file) {
            ++m_refinements;
            EXPECT_TRUE(QFile::exists(file));
        } };
};

// Gives the values the tests expect: sub-seconds 5 make the time 737733807.5, orientation 6 turns
// 600 x 400 into 400 x 600, and 0x19 has its lowest bit set, which in Exif means that the flash
// fired.
const QList<ExifFixture::Entry> fullExif {
    { "Exif.Image.Model", "X-T4" },
    { "Exif.Photo.BodySerialNumber", "12345" },
    { "Exif.Photo.DateTimeOriginal", "2024:05:18 14:03:27" },
    { "Exif.Photo.SubSecTimeOriginal", "5" },
    { "Exif.Image.Orientation", uint16_t(6) },
    { "Exif.Photo.Flash", uint16_t(0x19) },
};

} // namespace

TEST_F(ReadTest, ReadsAJpegIntoARecordAndAPreview)
{
    InputPhoto in = jpeg(QStringLiteral("IMG_0001.JPG"), fullExif);
    // No such file is written: the companion is carried into the Photo and needn't exist for the
    // read to succeed.
    in.rawCompanion = OriginalFile { QStringLiteral("IMG_0001.RAF"), 99, 98 };
    const Photo photo = read(in, 17, ShootingType::portrait);

    EXPECT_FALSE(photo.error);
    EXPECT_EQ(photo.path, in.path);
    EXPECT_EQ(photo.size, 1234);
    EXPECT_EQ(photo.modified, 5678.5);
    EXPECT_EQ(photo.rawCompanion, in.rawCompanion);
    EXPECT_EQ(photo.captured, 737733807.5);
    EXPECT_EQ(photo.camera, QStringLiteral("X-T4 12345"));
    EXPECT_EQ(photo.width, 400); // stored 600 x 400, turned by orientation 6
    EXPECT_EQ(photo.height, 600);
    EXPECT_EQ(photo.preview, QStringLiteral("17.jpg"));
    EXPECT_EQ(photo.blocks.size(), 192);
    EXPECT_FALSE(photo.monochrome);
    ASSERT_TRUE(photo.technical);
    EXPECT_EQ(photo.technical->flashFired, true);
    EXPECT_EQ(photo.topicRevision, 10);
    EXPECT_EQ(photo.portraitFramingChecked, true);
    EXPECT_EQ(m_inspections, 1);
    EXPECT_EQ(m_refinements, 0);

    // The preview is the upright decoded picture; the top-left of the upright picture was the stored
    // bottom-left (blue) before the quarter turn.
    QImageReader reader(QDir(cache()).filePath(photo.preview));
    // Shows the pixels as stored. With the transform on, an orientation tag in the preview could
    // hide that its pixels had not been turned.
    reader.setAutoTransform(false);
    const QImage preview = reader.read();
    EXPECT_EQ(preview.size(), QSize(400, 600));
    // The point lies well inside the quadrant, and the limit of 200 instead of 255 leaves room for
    // JPEG loss.
    EXPECT_GT(qBlue(preview.pixel(50, 50)), 200);
    EXPECT_EQ(QDir(cache()).entryList(QDir::Files), QStringList { QStringLiteral("17.jpg") });
}

TEST_F(ReadTest, ReadsARawFileUpright)
{
    // A camera held upright: the sensor stores the picture turned, orientation 6 turns it back.
    QImage upright(64, 96, QImage::Format_RGB32);
    upright.fill(Qt::blue);
    // The temporary painter ends with this statement, so the image is no longer being painted on
    // when it is transformed below.
    QPainter(&upright).fillRect(0, 0, 64, 48, Qt::red);
    // Turning the 64 x 96 picture by -90 degrees gives the 96 x 64 sensor layout; orientation 6
    // asks for the opposite turn.
    const Photo photo = read(file(QStringLiteral("IMG_0002.DNG"),
        TinyDng::make({ upright.transformed(QTransform().rotate(-90)), 6, {} })));
    EXPECT_FALSE(photo.error);
    EXPECT_EQ(photo.width, 64);
    EXPECT_EQ(photo.height, 96);
    const QImage preview(QDir(cache()).filePath(photo.preview));
    // Compares the proportions without division, so the preview may have another scale: 32 x 48
    // would pass, as 32 * 96 = 48 * 64.
    ASSERT_EQ(preview.width() * 96, preview.height() * 64);
    // A fifth of the way down is inside the red upper half. Red is compared with blue, not with a
    // fixed level, because raw conversion needn't give back the exact colour.
    const QRgb top = preview.pixel(preview.width() / 2, preview.height() / 5);
    EXPECT_GT(qRed(top), qBlue(top) + 40);
    EXPECT_EQ(m_inspections, 1);
}

TEST_F(ReadTest, PortraitFramingAndGroupEyesFollowTheJob)
{
    // This picture has no Exif, so the capture time and flash state stay unset, the camera is
    // empty and the width remains the unturned 600.
    const Photo photo = read(jpeg(QStringLiteral("a.jpg")), 0, ShootingType::wedding, true);
    EXPECT_EQ(photo.portraitFramingChecked, false); // replaces what the inspection set
    EXPECT_EQ(m_refinements, 1);
    EXPECT_FALSE(photo.captured);
    EXPECT_EQ(photo.camera, QString());
    EXPECT_EQ(photo.width, 600);
    ASSERT_TRUE(photo.technical);
    EXPECT_FALSE(photo.technical->flashFired);
}

TEST_F(ReadTest, ClippedSoftFramesSkipTheInspection)
{
    // A single flat colour has no detail to be sharp, and pure black or white counts as clipped
    // throughout. The topic revision is still set although the inspection doesn't run.
    for (const QColor fill : { QColor(Qt::black), QColor(Qt::white) }) {
        const Photo photo = read(jpeg(QStringLiteral("flat.jpg"), {}, fill));
        EXPECT_EQ(photo.clipped, 1.0);
        EXPECT_TRUE(photo.monochrome);
        EXPECT_EQ(photo.topicRevision, 10);
    }
    EXPECT_EQ(m_inspections, 0);
}

TEST_F(ReadTest, UnreadablePicturesKeepOnlyTheInput)
{
    QImage probe(40, 30, QImage::Format_RGB32);
    probe.fill(Qt::gray);
    ASSERT_TRUE(probe.save(m_root.filePath(QStringLiteral("probe.png")), "PNG"));
    ASSERT_TRUE(probe.save(m_root.filePath(QStringLiteral("probe.webp")), "WEBP"));
    const QByteArray png = bytesOf(QStringLiteral("probe.png"));
    const QByteArray webp = bytesOf(QStringLiteral("probe.webp"));
    // Written for its bytes; the cases below store cut copies under other names.
    jpeg(QStringLiteral("whole.jpg"), fullExif);
    const QByteArray whole = bytesOf(QStringLiteral("whole.jpg"));

    struct Case {
        InputPhoto input;
        const char *error;
    };
    // The content must match the ending, so a sound PNG named .jpg fails as well. The message
    // shows the ending in capitals: "empty.nef" is reported as NEF. The 12 bytes cut from the PNG
    // are its whole last chunk: length, type and checksum of 4 bytes each, with no data.
    const Case cases[] = {
        { file(QStringLiteral("png.jpg"), png), "无法读取此 JPG 文件" },
        { file(QStringLiteral("cut.JPG"), whole.left(whole.size() * 2 / 3)), "无法读取此 JPG 文件" },
        { file(QStringLiteral("cut.png"), png.left(png.size() - 12)), "无法读取此 PNG 文件" }, // no IEND
        { file(QStringLiteral("cut.webp"), webp.left(webp.size() - 4)), "无法读取此 WEBP 文件" },
        { file(QStringLiteral("noise.CR3"), QByteArray(5000, '\x33')), "无法读取此 CR3 文件" },
        { file(QStringLiteral("empty.nef"), {}), "无法读取此 NEF 文件" },
        { input(QStringLiteral("missing.jpeg")), "无法读取此 JPEG 文件" },
    };
    for (const Case &c : cases) {
        const Photo photo = read(c.input);
        // Starts from a default Photo and compares the whole record, so a leftover such as a width
        // or camera read before the failure would show up.
        Photo expected;
        expected.path = c.input.path;
        expected.size = c.input.size;
        expected.modified = c.input.modified;
        expected.error = QString::fromUtf8(c.error);
        EXPECT_EQ(photo, expected) << c.error << " " << c.input.path.toStdString();
    }
    EXPECT_EQ(m_inspections, 0);
    EXPECT_TRUE(QDir(cache()).isEmpty());
}

TEST_F(ReadTest, PreviewFailuresKeepTheMetadata)
{
    const InputPhoto in = jpeg(QStringLiteral("IMG_0001.JPG"), fullExif);
    // By the time the preview fails, the metadata has been read and must stay; blocks and topic
    // revision must still be unset.
    const auto check = [&](const Photo &photo, const char *error) {
        EXPECT_EQ(photo.error, QString::fromUtf8(error));
        EXPECT_EQ(photo.preview, QString());
        EXPECT_EQ(photo.captured, 737733807.5);
        EXPECT_EQ(photo.camera, QStringLiteral("X-T4 12345"));
        EXPECT_EQ(photo.width, 400);
        EXPECT_TRUE(photo.blocks.isEmpty());
        EXPECT_FALSE(photo.topicRevision);
    };
    // The preview folder is missing.
    check(Intake::read(in, root(), QDir(cache()).filePath(QStringLiteral("gone")), 17, ShootingType::wedding,
              false, m_vision),
        "无法创建预览");
    // A folder stands where the preview file goes.
    ASSERT_TRUE(QDir(cache()).mkdir(QStringLiteral("17.jpg")));
    check(read(in), "无法创建预览");
    // No file may grow past 100 bytes: the preview can't be finished, and nothing half-written stays.
    ASSERT_TRUE(QDir(cache()).rmdir(QStringLiteral("17.jpg")));
    {
        // By default this signal ends the process when a write passes the size limit. Ignored, it
        // lets the write fail with an error that read can report.
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit saved {};
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit small = saved;
        // Lowers just the soft limit. The hard limit stays as it was, so the process may raise the
        // soft one again without special rights.
        small.rlim_cur = 100;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        const Photo photo = read(in);
        // Restored before the checks, because the limit holds for the whole process and would also
        // hit a test log written to a file.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
        check(photo, "无法写入预览");
    }
    EXPECT_EQ(QDir(cache()).entryList(QDir::Files), QStringList {});
    EXPECT_EQ(m_inspections, 0);
}

TEST_F(ReadTest, ARescanReplacesItsOwnPreviewOnly)
{
    const InputPhoto in = jpeg(QStringLiteral("a.jpg"), {}, Qt::red);
    read(in, 3);
    read(jpeg(QStringLiteral("b.jpg"), {}, Qt::green), 4);
    // Same name, new content. The input made earlier still fits, since its size and time are fixed
    // values.
    jpeg(QStringLiteral("a.jpg"), {}, Qt::blue);
    const Photo again = read(in, 3);
    EXPECT_EQ(again.preview, QStringLiteral("3.jpg"));
    EXPECT_GT(qBlue(QImage(QDir(cache()).filePath(QStringLiteral("3.jpg"))).pixel(5, 5)), 200);
    EXPECT_GT(qGreen(QImage(QDir(cache()).filePath(QStringLiteral("4.jpg"))).pixel(5, 5)), 200);
    EXPECT_EQ(QDir(cache()).entryList(QDir::Files),
        QStringList({ QStringLiteral("3.jpg"), QStringLiteral("4.jpg") }));
}

TEST_F(ReadTest, EightWorkersReadAtOnce)
{
    QList<InputPhoto> inputs;
    // Hues 0 to 280 in steps of 40 give each picture its own colour, so results that got mixed up
    // between workers could differ from the sequential run.
    for (int i = 0; i < 8; ++i)
        inputs.append(jpeg(QStringLiteral("IMG_%1.JPG").arg(i), fullExif, QColor::fromHsv(i * 40, 200, 200)));
    // Without callbacks read still completes, and the fixture's unsynchronised counters stay out
    // of the threads.
    const Intake::ReadVision none;
    QList<Photo> alone;
    for (int i = 0; i < 8; ++i)
        alone.append(Intake::read(inputs[i], root(), cache(), i, ShootingType::wedding, false, none));
    // Sized in advance so that each worker assigns to its own element; appending from several
    // threads would race on the list itself.
    QList<Photo> together(8);
    std::vector<std::thread> workers;
    // The index is captured by value because the loop changes it while workers run. The rest is
    // captured by reference and outlives them, as they are joined below.
    for (int i = 0; i < 8; ++i)
        workers.emplace_back([&, i] {
            together[i] = Intake::read(inputs[i], root(), cache(), i, ShootingType::wedding, false, none);
        });
    for (std::thread &worker : workers)
        worker.join();
    // Both runs use the same indexes, so the preview names match too and whole records can be
    // compared.
    EXPECT_EQ(together, alone);
    EXPECT_EQ(QDir(cache()).entryList(QDir::Files).size(), 8);
}

TEST_F(ReadTest, DataAfterTheEndOfImageIsNoTruncation)
{
    // Phones append a video or a second picture after the main JPEG's end marker.
    jpeg(QStringLiteral("whole.jpg"), fullExif);
    const QByteArray whole = bytesOf(QStringLiteral("whole.jpg"));
    // The tail is 3000 filler bytes and then the start of a second JPEG, so the file as a whole
    // doesn't finish with an end marker though its main picture is complete.
    const Photo photo
        = read(file(QStringLiteral("motion.jpg"), whole + QByteArray(3000, '\x7f') + whole.left(900)));
    EXPECT_FALSE(photo.error);
    EXPECT_EQ(photo.camera, QStringLiteral("X-T4 12345"));
}

TEST_F(ReadTest, AFileCutBetweenListingAndReadingIsUnreadable)
{
    const InputPhoto listed = jpeg(QStringLiteral("IMG_0001.JPG"), fullExif);
    const QByteArray whole = bytesOf(listed.path);
    ASSERT_TRUE(QFile::resize(m_root.filePath(listed.path), whole.size() / 2));
    EXPECT_EQ(read(listed).error, QStringLiteral("无法读取此 JPG 文件"));
}

TEST_F(ReadTest, AVisionStepThatThrowsFailsOnlyItself)
{
    const InputPhoto in = jpeg(QStringLiteral("IMG_0002.JPG"), fullExif);
    // The two callbacks throw different exception types, neither derived from the other, and read
    // must let neither escape. The fixture is built anew for each test, so replacing them here
    // affects no other.
    m_vision.inspect
        = [](const QImage &, ShootingType, const ImageProperties &, Photo &) { throw std::bad_alloc(); };
    m_vision.refineGroupEyes
        = [](Photo &, const QString &) { throw std::runtime_error("model file unreadable"); };
    const Photo photo = read(in, 3, ShootingType::wedding, true);
    EXPECT_FALSE(photo.error);
    EXPECT_TRUE(photo.visionFailed);
    EXPECT_EQ(photo.preview, QStringLiteral("3.jpg"));
    EXPECT_TRUE(photo.captured);
}

// A name on disk that is not valid UTF-8 (a stray 0xFF byte, a name in GBK, a folder so named) reaches the
// scan with U+FFFD for what can't be decoded. Its photo is listed once and told to be renamed, never read
// as the file beside it whose name really holds U+FFFD; such a file alone reads as any other.
TEST_F(ReadTest, NamesThatAreNotUtf8AreListedOnceAndToldToBeRenamed)
{
    const QByteArray folder = QFile::encodeName(root()) + '/';
    // Kept as bytes because a QString can't hold these names unchanged. The last one puts the
    // undecodable part in the folder, with a plain file name inside.
    const QList<QByteArray> names = { "a\xFF.jpg", "\xD5\xD5.jpg", "b\xFF.jpg", "\xC5\xC4/c.jpg" };
    // Removed here: a listing by text can't reach them.
    const auto removed = qScopeGuard([&] {
        // The files go first, since rmdir removes only an empty folder. The guard is set up before
        // mkdir, so it also runs when an assertion ends the test early.
        for (const QByteArray &name : names)
            ::unlink(folder + name);
        ::rmdir(folder + "\xC5\xC4");
    });
    ASSERT_EQ(::mkdir(folder + "\xC5\xC4", 0755), 0);
    // A complete picture, so the error expected for these files comes from their names and not
    // from their content.
    const QByteArray picture = TestImages::jpeg(TestImages::quadrants(60, 40));
    for (const QByteArray &name : names)
        TestImages::writeNativeFile(folder + name, picture);
    const QString replacement(QChar::ReplacementCharacter);
    // Decodes to the same text as "b\xFF.jpg". Six files on disk therefore give five outcomes, and
    // the shared name must ask for a rename instead of reading this one.
    jpeg(QStringLiteral("b") + replacement + QStringLiteral(".jpg"));
    jpeg(QStringLiteral("d") + replacement + QStringLiteral(".jpg"));

    QStringList outcomes;
    for (const InputPhoto &listed : Intake::enumerate(QUrl::fromLocalFile(root()), true))
        outcomes.append(
            listed.path + QStringLiteral(" ") + read(listed).error.value_or(QStringLiteral("read")));
    // Sorted on both sides, as this test is about which names appear and how they read, not about
    // their order.
    outcomes.sort();
    const QString renamed = QStringLiteral(" 文件名不是有效的 UTF-8 编码，无法读取：请先重命名");
    QStringList expected
        = { QFile::decodeName("a\xFF.jpg") + renamed, QFile::decodeName("\xD5\xD5.jpg") + renamed,
              QFile::decodeName("b\xFF.jpg") + renamed, QFile::decodeName("\xC5\xC4/c.jpg") + renamed,
              QStringLiteral("d") + replacement + QStringLiteral(".jpg read") };
    expected.sort();
    EXPECT_EQ(outcomes.join(u'\n').toStdString(), expected.join(u'\n').toStdString());
}
