/*
 * Runs Intake::refreshTechnical over jobs with small JPEG originals made on the spot, and checks
 * which photos it selects, what it replaces and what it leaves alone. The harness adds photos that
 * are up to date, and a test then spoils the property it is about. Decoding is real, while
 * inspection and refinement are fakes that record the paths they were given. The returned job is
 * compared with the harness's own, which serves as the state before the refresh.
 */
#include "scan/TechnicalRefresh.h"

#include "model/CancellationError.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

namespace {

using Report = std::tuple<int, int, QString>;

// A scanned job over real JPEG originals, refreshed with a fake inspection that records its calls.
struct RefreshHarness {
    QTemporaryDir root;
    WeddingJob job;
    QList<Report> reports;
    QList<QString> inspected;
    QList<QString> refined;
    // Paths whose inspection reports failure, after it has already changed the photo.
    std::set<QString> visionFails;
    std::set<QString> needGroupEyes;

    RefreshHarness()
    {
        job.root = QUrl::fromLocalFile(root.path() + QLatin1Char('/'));
        job.shootingType = ShootingType::general;
    }

    // A photo that needs nothing, over an original that decodes.
    Photo &addPhoto(const QString &path)
    {
        QDir(root.path()).mkpath(QFileInfo(root.filePath(path)).path());
        QImage picture(320, 240, QImage::Format_RGB32);
        picture.fill(QColor(90, 120, 150));
        // The temporary painter is gone at the end of this statement, so nothing is still drawing
        // on the picture when it is saved.
        QPainter(&picture).fillRect(40, 40, 120, 80, Qt::white);
        picture.save(root.filePath(path), "JPEG");
        Photo photo;
        photo.path = path;
        // These measures are made up, not taken from the picture, so a refresh that measured them
        // again would show as a difference.
        photo.blocks = QList<int>(192, 7);
        photo.fingerprint = 0xABCDEF;
        photo.sharpness = 12;
        photo.technical = TechnicalEvidence {};
        photo.topicRevision = Intake::currentTopicRevision;
        photo.topics = QList<Topic> { Topic::candid };
        job.photos.append(photo);
        // A reference into the list, which the next addPhoto may move. Finish changing one photo
        // before adding another.
        return job.photos.back();
    }

    Intake::RefreshVision vision()
    {
        return {
            [this](const QImage &picture, ShootingType, const ImageProperties &, Photo &photo) {
                EXPECT_LE(std::max(picture.width(), picture.height()), 1280);
                inspected.append(photo.path);
                // Topics and faces are changed even when the inspection is about to fail, so a
                // test can see whether the old values were brought back.
                photo.topics = QList<Topic> { Topic::group };
                photo.faces.clear();
                if (visionFails.contains(photo.path))
                    photo.visionFailed = true;
            },
            [this](const Photo &photo) { return needGroupEyes.contains(photo.path); },
            [this](Photo &photo, const QString &file) {
                // Refinement must get the full path of the original, not the path relative to the
                // job's root.
                EXPECT_EQ(file, root.filePath(photo.path));
                refined.append(photo.path);
                photo.groupEyesChecked = true;
            },
        };
    }

    WeddingJob run(const std::function<bool()> &cancelled = [] { return false; })
    {
        return Intake::refreshTechnical(
            job,
            [this](int done, int total, const QString &current) {
                reports.append({ done, total, current });
            },
            cancelled, vision());
    }
};

} // namespace

// With nothing selected there is not even a closing report. The second photo has an old revision,
// but its error keeps it out.
TEST(TechnicalRefresh, UpToDateJobComesBackUnchangedWithoutProgress)
{
    RefreshHarness refresh;
    refresh.addPhoto(QStringLiteral("a.jpg"));
    refresh.addPhoto(QStringLiteral("b.jpg")).error = QStringLiteral("无法读取此 JPG 文件");
    refresh.job.photos.back().topicRevision = 9; // an unreadable photo is never refreshed
    EXPECT_EQ(refresh.run(), refresh.job);
    EXPECT_TRUE(refresh.reports.isEmpty());
    EXPECT_TRUE(refresh.inspected.isEmpty());
}

// Each row changes one condition on a photo that is otherwise up to date. Unchecked framing counts
// for portrait jobs but not for wedding portraits, and group eyes count only while the rule is on
// and the photo has not been checked.
TEST(TechnicalRefresh, SelectsByRevisionEvidenceFramingAndGroupEyes)
{
    const struct {
        const char *name;
        std::function<void(WeddingJob &, Photo &)> setUp;
        bool selected;
    } cases[] = {
        { "revision 9", [](WeddingJob &, Photo &p) { p.topicRevision = 9; }, true },
        { "no revision", [](WeddingJob &, Photo &p) { p.topicRevision.reset(); }, true },
        { "no evidence", [](WeddingJob &, Photo &p) { p.technical.reset(); }, true },
        { "portrait framing unchecked",
            [](WeddingJob &j, Photo &) { j.shootingType = ShootingType::portrait; }, true },
        { "portrait framing checked",
            [](WeddingJob &j, Photo &p) {
                j.shootingType = ShootingType::portrait;
                p.portraitFramingChecked = true;
            },
            false },
        { "wedding portrait framing unchecked",
            [](WeddingJob &j, Photo &) { j.shootingType = ShootingType::weddingPortrait; }, false },
        { "group eyes needed", [](WeddingJob &j, Photo &) { j.rules.inspectGroupFaces = true; }, true },
        { "group eyes checked",
            [](WeddingJob &j, Photo &p) {
                j.rules.inspectGroupFaces = true;
                p.groupEyesChecked = true;
            },
            false },
    };
    for (const auto &c : cases) {
        RefreshHarness refresh;
        // Set for each row, so the rows without the group rule also show that this need alone
        // selects nothing.
        refresh.needGroupEyes = { QStringLiteral("a.jpg") };
        c.setUp(refresh.job, refresh.addPhoto(QStringLiteral("a.jpg")));
        const WeddingJob result = refresh.run();
        // A selected photo gives two reports, one with its name and one at the end.
        EXPECT_EQ(refresh.reports.size(), c.selected ? 2 : 0) << c.name;
        if (c.selected) {
            const Photo &photo = result.photos[0];
            EXPECT_EQ(photo.topicRevision, 10) << c.name;
            EXPECT_TRUE(photo.technical) << c.name;
            EXPECT_EQ(photo.portraitFramingChecked, refresh.job.shootingType == ShootingType::portrait)
                << c.name;
            // The rule decides whether refinement runs, so it is called once in the row that has
            // it on and in no other selected row.
            EXPECT_EQ(refresh.refined.size(), refresh.job.rules.inspectGroupFaces == true ? 1 : 0) << c.name;
        }
    }
}

TEST(TechnicalRefresh, ReinspectsButKeepsTheFrameMeasures)
{
    RefreshHarness refresh;
    Photo &old = refresh.addPhoto(QStringLiteral("a.jpg"));
    old.topicRevision = 9;
    old.technical.reset();
    const WeddingJob result = refresh.run();
    const Photo &photo = result.photos[0];
    EXPECT_EQ(photo.topics, QList<Topic> { Topic::group });
    // Topics come from the new inspection, but the block values and the fingerprint remain those
    // of the scan.
    EXPECT_EQ(photo.blocks, QList<int>(192, 7));
    EXPECT_EQ(photo.fingerprint, 0xABCDEFu);
    ASSERT_TRUE(photo.technical);
    EXPECT_FALSE(photo.technical->smear);
}

TEST(TechnicalRefresh, MissingOriginalStaysUnchangedAndTheOthersAreRefreshed)
{
    RefreshHarness refresh;
    refresh.addPhoto(QStringLiteral("moved.jpg")).topicRevision = 9;
    refresh.addPhoto(QStringLiteral("here.jpg")).topicRevision = 9;
    // Removed only after addPhoto has written it, which leaves a record whose original is gone.
    QFile::remove(refresh.root.filePath(QStringLiteral("moved.jpg")));
    const WeddingJob result = refresh.run();
    // The old revision stays too, so the photo is selected again by a later refresh, when its
    // original may be back.
    EXPECT_EQ(result.photos[0], refresh.job.photos[0]);
    EXPECT_EQ(result.photos[1].topicRevision, 10);
    EXPECT_EQ(refresh.inspected, QList<QString> { QStringLiteral("here.jpg") });
}

TEST(TechnicalRefresh, AJpegCutShortSinceItsScanStaysExactlyAsItWas)
{
    // Decoded as the read decodes: a JPEG broken off mid-file gives no bitmap, where a plain decode
    // would fill the missing rows with grey and measure that.
    RefreshHarness refresh;
    Photo &cut = refresh.addPhoto(QStringLiteral("cut.jpg"));
    cut.topicRevision = 9;
    cut.technical.reset();
    refresh.addPhoto(QStringLiteral("whole.jpg")).topicRevision = 9;
    QFile file(refresh.root.filePath(QStringLiteral("cut.jpg")));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Keeps the first two thirds, so the start of the file is intact and the damage shows only
    // while the picture is being decoded.
    ASSERT_TRUE(file.resize(file.size() * 2 / 3));
    file.close();

    const WeddingJob result = refresh.run();
    EXPECT_EQ(result.photos[0], refresh.job.photos[0]);
    // A failed decode here must not turn a photo that was scanned well into an unreadable one.
    EXPECT_FALSE(result.photos[0].error);
    EXPECT_EQ(result.photos[1].topicRevision, 10);
    EXPECT_EQ(refresh.inspected, QList<QString> { QStringLiteral("whole.jpg") });
}

// A frame that is almost wholly clipped and hardly sharp is not worth inspecting, so its topics
// stay as they were. It still gets the new revision and, in a portrait job, the framing mark;
// without both it would be selected at every refresh.
TEST(TechnicalRefresh, ClippedSoftFrameIsStampedWithoutInspection)
{
    RefreshHarness refresh;
    refresh.job.shootingType = ShootingType::portrait;
    Photo &photo = refresh.addPhoto(QStringLiteral("white.jpg"));
    photo.topicRevision = 9;
    photo.clipped = 0.998;
    photo.sharpness = 0.2;
    const WeddingJob result = refresh.run();
    EXPECT_TRUE(refresh.inspected.isEmpty());
    EXPECT_EQ(result.photos[0].topicRevision, 10);
    EXPECT_EQ(result.photos[0].portraitFramingChecked, true);
    EXPECT_EQ(result.photos[0].topics, QList<Topic> { Topic::candid });
}

// The fake has replaced the topics and cleared the faces before it fails, and both must come back.
// The evidence does not depend on the inspection and is kept, while the revision stays at 9 so
// that a later refresh tries again.
TEST(TechnicalRefresh, VisionFailureRestoresThePhotoButKeepsTheNewEvidence)
{
    RefreshHarness refresh;
    Photo &photo = refresh.addPhoto(QStringLiteral("a.jpg"));
    photo.topicRevision = 9;
    photo.technical.reset();
    photo.faces = { Face {} };
    refresh.visionFails = { QStringLiteral("a.jpg") };
    const Photo after = refresh.run().photos[0];
    EXPECT_EQ(after.topics, QList<Topic> { Topic::candid });
    EXPECT_EQ(after.faces.size(), 1);
    EXPECT_FALSE(after.visionFailed);
    EXPECT_EQ(after.topicRevision, 9);
    EXPECT_TRUE(after.technical);
}

TEST(TechnicalRefresh, CancellingDuringTheFifthPhotoFinishesItThenThrows)
{
    RefreshHarness refresh;
    for (int i = 0; i < 20; ++i)
        refresh.addPhoto(QStringLiteral("p%1.jpg").arg(i)).topicRevision = 9;
    // The test turns true inside the fifth inspection. That photo is finished, the sixth is never
    // begun, and the call throws instead of returning a partly refreshed job. Five reports mean
    // one for each photo begun and none for the end.
    EXPECT_THROW(refresh.run([&] { return refresh.inspected.size() >= 5; }), CancellationError);
    EXPECT_EQ(refresh.inspected.size(), 5);
    EXPECT_EQ(refresh.reports.size(), 5);
}

TEST(TechnicalRefresh, ProgressNamesTheFilesThenTheEnd)
{
    RefreshHarness refresh;
    QDir(refresh.root.path()).mkpath(QStringLiteral("day1"));
    for (const QString &path : { QStringLiteral("day1/IMG_0001.CR3"), QStringLiteral("day1/IMG_0002.CR3") }) {
        // Built by hand, so it has no revision and is selected, and there is no original on disk.
        // Progress still counts such photos and reaches 2 of 2, naming each file without its
        // folder.
        Photo photo;
        photo.path = path;
        refresh.job.photos.append(photo);
    }
    refresh.run();
    EXPECT_EQ(refresh.reports,
        (QList<Report> { { 0, 2, QStringLiteral("IMG_0001.CR3") }, { 1, 2, QStringLiteral("IMG_0002.CR3") },
            { 2, 2, QStringLiteral("照片识别更新完成") } }));
}
