/*
 * Runs an import and a scan from end to end on real files. A small shoot is written to a temporary
 * folder, one Desk imports and scans it, and a second Desk opens the stored project and must show
 * the same photos, groups and plan. The steps depend on their order: the data root is set before
 * the first Desk exists, the import is confirmed before the scan starts, and after each long step
 * the test runs the event loop until the desk is no longer busy.
 */
#include "ExifFixture.h"
#include "ScopedEnv.h"
#include "TinyDng.h"

#include "library/ProjectLibrary.h"
#include "model/UuidText.h"
#include "workspace/Desk.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

const QString fixtures = QStringLiteral(SV_FIXTURES_DIR);

// Runs the event loop of this thread while waiting; a plain sleep would leave queued results
// undelivered and `done` might never hold. The condition is tested before the deadline, so one
// that already holds returns true at once. Gives up after 180 s.
bool waitUntil(const std::function<bool()> &done)
{
    const QDeadlineTimer deadline(180000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

void copy(const QString &from, const QString &to)
{
    // QFile::copy does not create missing folders, so the target's folder comes first.
    QDir().mkpath(QFileInfo(to).path());
    ASSERT_TRUE(QFile::copy(from, to)) << qPrintable(to);
}

void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Gives the same picture on each call, so the three burst frames differ in file name and Exif
// time, not in content.
QImage frame()
{
    QImage image(640, 480, QImage::Format_RGB32);
    image.fill(QColor(40, 90, 150));
    QPainter painter(&image);
    painter.setBrush(QColor(230, 200, 60));
    painter.drawEllipse(QPoint(320, 240), 120, 90);
    return image;
}

// A small shoot in two subfolders: portraits (one with closed eyes), a cat, a rocket and a coffee; three
// frames 0.3 s apart; a RAW + JPEG pair; a truncated JPEG and an empty file.
void makeShoot(const QString &shoot)
{
    const QString ceremony = shoot + QStringLiteral("/ceremony/");
    const QString party = shoot + QStringLiteral("/party/");
    copy(fixtures + QStringLiteral("/faces/astronaut.jpg"), ceremony + QStringLiteral("portrait.jpg"));
    copy(fixtures + QStringLiteral("/faces/astronaut-eyes-closed.jpg"),
        ceremony + QStringLiteral("portrait-closed.jpg"));
    copy(fixtures + QStringLiteral("/vision/chelsea.jpg"), ceremony + QStringLiteral("cat.jpg"));
    copy(fixtures + QStringLiteral("/vision/rocket.jpg"), ceremony + QStringLiteral("rocket.jpg"));
    copy(fixtures + QStringLiteral("/vision/coffee.jpg"), party + QStringLiteral("coffee.jpg"));
    for (int i = 0; i < 3; ++i) {
        const QString burst = party + QStringLiteral("burst-%1.jpg").arg(i + 1);
        ASSERT_TRUE(frame().save(burst, "JPEG", 90));
        // Written after the save, which creates the file. The sub-second text is a decimal
        // fraction: i = 0, 1, 2 gives "0", "3", "6", that is 12:00:00.0, .3 and .6.
        ExifFixture::write(burst,
            { { "Exif.Photo.DateTimeOriginal", std::string("2024:05:01 12:00:00") },
                { "Exif.Photo.SubSecTimeOriginal", std::to_string(i * 3) } });
    }
    ASSERT_TRUE(frame().save(party + QStringLiteral("IMG_0100.JPG"), "JPEG", 90));
    // Shares folder and base name with the JPEG above, and the test expects the two to become one
    // photo.
    write(party + QStringLiteral("IMG_0100.DNG"), TinyDng::make({ frame().scaled(64, 48), 1, {} }));
    QFile rocket(fixtures + QStringLiteral("/vision/rocket.jpg"));
    ASSERT_TRUE(rocket.open(QIODevice::ReadOnly));
    const QByteArray whole = rocket.readAll();
    // The first third keeps the start of the JPEG and loses the rest of its image data.
    write(ceremony + QStringLiteral("truncated.jpg"), whole.left(whole.size() / 3));
    write(party + QStringLiteral("empty.jpg"), {});
}

TEST(ImportAndScan, AShootIsImportedScannedAndReopened)
{
    QTemporaryDir dir;
    const ScopedEnv dataRoot("LUMARETH_WORKSPACE", (dir.path() + QStringLiteral("/data")).toUtf8());
    const QString shoot = dir.filePath(QStringLiteral("shoot"));
    makeShoot(shoot);
    // A failed ASSERT in a helper leaves just that helper, so the test has to stop here itself or
    // it would scan an incomplete shoot.
    if (testing::Test::HasFatalFailure())
        return;

    // Copied out of the block so that the first desk is gone before the second opens the project;
    // the comparison at the end then rests on what was stored.
    WeddingJob scanned;
    {
        Desk desk;
        desk.install({ QUrl::fromLocalFile(shoot) }, false, false);
        ASSERT_TRUE(waitUntil([&] { return !desk.busy(); }));
        ASSERT_TRUE(desk.importPreview()) << qPrintable(desk.error().value_or(""));
        EXPECT_TRUE(desk.importPreview()->canSplit);
        desk.confirmImport(*desk.importPreview(), std::nullopt, std::nullopt);
        ASSERT_TRUE(desk.job());
        desk.start();
        ASSERT_TRUE(waitUntil([&] { return !desk.busy(); }));
        // Not being busy says only that the work ended, so error and completion are checked
        // separately.
        ASSERT_FALSE(desk.error()) << qPrintable(*desk.error());
        ASSERT_TRUE(desk.scanFinished());
        scanned = *desk.job();
    }

    // Five in ceremony and six in party: 12 files less the DNG. The truncated and the empty file
    // count as photos too.
    EXPECT_EQ(scanned.photos.size(), 11); // the RAW folds into its JPEG
    ASSERT_TRUE(scanned.plan);
    EXPECT_EQ(scanned.plan->size(), scanned.photos.size());
    const QDir previews(dir.path() + QStringLiteral("/data/") + uuidText(scanned.id));
    for (const Photo &photo : scanned.photos) {
        if (!photo.error) {
            EXPECT_TRUE(previews.exists(photo.preview)) << qPrintable(photo.path);
        }
    }
    // A path that isn't found gives an empty Photo, so the checks below fail on it instead of
    // reading past the end.
    const auto photo = [&](const QString &path) {
        const auto found = std::find_if(scanned.photos.begin(), scanned.photos.end(),
            [&](const Photo &candidate) { return candidate.path == path; });
        return found == scanned.photos.end() ? Photo {} : *found;
    };
    const Photo truncated = photo(QStringLiteral("ceremony/truncated.jpg"));
    ASSERT_TRUE(truncated.error);
    // An unreadable photo still has an entry in the plan, with the technical state.
    const Proposal &verdict = scanned.plan->at(truncated.path);
    EXPECT_EQ(verdict.state, ProposalState::technical) << qPrintable(verdict.reason);
    EXPECT_TRUE(photo(QStringLiteral("party/empty.jpg")).error);
    EXPECT_TRUE(photo(QStringLiteral("party/IMG_0100.JPG")).rawCompanion);
    EXPECT_FALSE(photo(QStringLiteral("ceremony/portrait.jpg")).faces.isEmpty());
    // Looks for the first and last frame in one group: they are 0.6 s apart, twice the step
    // between neighbours.
    const bool burstGrouped
        = std::any_of(scanned.groups.begin(), scanned.groups.end(), [](const PhotoGroup &group) {
              return group.photos.contains(QStringLiteral("party/burst-1.jpg"))
                  && group.photos.contains(QStringLiteral("party/burst-3.jpg"));
          });
    EXPECT_TRUE(burstGrouped);

    Desk reopened;
    reopened.navigate(DeskRoute::projectPage(scanned.id));
    ASSERT_TRUE(reopened.job());
    EXPECT_EQ(reopened.job()->photos, scanned.photos);
    EXPECT_EQ(reopened.job()->groups, scanned.groups);
    EXPECT_EQ(reopened.job()->plan, scanned.plan);
}

} // namespace
