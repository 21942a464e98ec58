/*
 * Takes one small shoot on disk through the real window: scanning, exporting to a chosen folder,
 * then syncing sidecars back beside the originals. The scan result is stored before the window is
 * built, and the desk then opens it by id. A scripted folder panel answers in place of the system
 * dialog, and the test polls the desk until each run is finished. Checks are made on the files in
 * the temporary folder as well as on what the sheets show.
 */
#include "DeliveryFixture.h"
#include "ScriptedFolderPanel.h"
#include "TinyDng.h"

#include "scan/Scan.h"
#include "sheets/DeliveryExportSheet.h"
#include "sheets/Sheets.h"
#include "sheets/SyncBrXMPSheet.h"
#include "shell/ActionButton.h"
#include "shell/FolderOpenDelegate.h"
#include "shell/MainView.h"
#include "workspace/DeskRoute.h"
#include "workspace/StandardScan.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Each hue gives a different picture: hue 330 has its ellipse centred at x = 100 + 330 % 120 = 190
// and filled with hue (330 + 180) % 360 = 150. The modulo keeps the second hue inside the range
// QColor accepts.
QImage picture(int hue)
{
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(hue, 160, 200));
    QPainter painter(&image);
    painter.setBrush(QColor::fromHsv((hue + 180) % 360, 200, 60));
    painter.drawEllipse(QPoint(100 + hue % 120, 120), 60, 40);
    return image;
}

// Three JPEGs and a RAW + JPEG pair (IMG_0100.JPG with IMG_0100.DNG), scanned for real.
WeddingJob scannedShoot(const QString &folder)
{
    QDir().mkpath(folder);
    // EXPECT rather than ASSERT, because a fatal assertion returns void and cannot stand in a
    // function that returns a job.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(
            picture(40 + 100 * i).save(folder + QStringLiteral("/IMG_%1.JPG").arg(i + 1), "JPEG", 90));
    const QImage pair = picture(330);
    EXPECT_TRUE(pair.save(folder + QStringLiteral("/IMG_0100.JPG"), "JPEG", 90));
    QFile dng(folder + QStringLiteral("/IMG_0100.DNG"));
    EXPECT_TRUE(dng.open(QIODevice::WriteOnly));
    // 64 by 48 has the same 4:3 shape as the 320 by 240 picture, so scaling does not distort it.
    dng.write(TinyDng::make({ pair.scaled(64, 48), 1, {} }));
    // Closing flushes the bytes to disk before the scan reads the file.
    dng.close();

    WeddingJob draft;
    // With the trailing slash a relative URL resolves inside the folder; without it the last path
    // segment would be replaced.
    draft.root = QUrl::fromLocalFile(folder + u'/');
    draft.folderImport = true;
    draft.shootingType = ShootingType::general;
    WeddingJob job = Intake::scan(
        draft, standardScanEnvironment(), [](int, int, const QString &) {}, [] { return false; });
    // A manual keep on each photo means the delivery below does not depend on how the scan judges
    // these pictures.
    for (const Photo &photo : std::as_const(job.photos))
        job.decisions[photo.path] = ManualChoice::keep;
    job.rules.quantity = QuantityMode::unlimited;
    return job;
}

template <class Test> void waitFor(Test test)
{
    // Gives up after about 1000 waits of 10 ms, ten seconds, without failing; the caller must
    // assert the outcome itself.
    for (int i = 0; i < 1000 && !test(); ++i)
        QTest::qWait(10);
}

TEST_F(DeliveryTest, AScannedShootIsDeliveredAndSyncedThroughTheWindow)
{
    QTemporaryDir scratch;
    const QString shoot = scratch.filePath(QStringLiteral("shoot"));
    const WeddingJob job = scannedShoot(shoot);
    // Five originals make four photos, since the JPEG and DNG of IMG_0100 count as one.
    ASSERT_EQ(job.photos.size(), 4);
    const auto pair = std::find_if(job.photos.cbegin(), job.photos.cend(),
        [](const Photo &photo) { return photo.path == QStringLiteral("IMG_0100.JPG"); });
    ASSERT_NE(pair, job.photos.cend());
    ASSERT_TRUE(pair->rawCompanion);
    store({ job });

    FolderOpenDelegate folders;
    MainView view(folders, probe.services());
    installSheets(view);
    const QString destination = scratch.filePath(QStringLiteral("out"));
    QDir().mkpath(destination);
    auto panel = std::make_unique<ScriptedFolderPanel>(QList<std::optional<FolderPanel::Choice>> {
        FolderPanel::Choice { { QUrl::fromLocalFile(destination) }, false } });
    // Taken before the move below, which leaves the unique_ptr empty; the requests are read
    // through it later.
    ScriptedFolderPanel *scripted = panel.get();
    view.setFolderPanel(std::move(panel));
    view.show();
    Desk &desk = view.desk();
    desk.navigate(DeskRoute::projectPage(job.id));
    ASSERT_TRUE(desk.job());

    view.requestExport(std::nullopt);
    settle();
    auto *sheet = view.findChild<DeliveryExportSheet *>();
    ASSERT_TRUE(sheet && sheet->isVisible());
    EXPECT_EQ(sheet->countLine()->text(), "4 张照片 · 5 个原片文件");
    QTest::mouseClick(sheet->exportButton(), Qt::LeftButton);
    // Being idle is not enough, as the desk may also be idle before the run starts, so a panel
    // request is awaited too.
    waitFor([&] { return !scripted->requests.isEmpty() && !desk.busy(); });
    ASSERT_EQ(scripted->requests.size(), 1);
    EXPECT_EQ(scripted->requests[0].start, job.root) << "the panel starts in the project's folder";
    EXPECT_EQ(view.findChild<DeliveryExportSheet *>(), nullptr);
    const QStringList deliveries = QDir(destination).entryList({ QStringLiteral("照片交付-*") }, QDir::Dirs);
    ASSERT_EQ(deliveries.size(), 1) << desk.error().value_or(QString()).toStdString();
    const QDir chosen(destination + u'/' + deliveries[0] + QStringLiteral("/已筛选"));
    QStringList delivered = chosen.entryList({ QStringLiteral("IMG_*") }, QDir::Files, QDir::Name);
    // Five originals and four sidecars: the pair shares IMG_0100.xmp. IMG_0100 sorts before IMG_1
    // because 0 comes before 1.
    EXPECT_EQ(delivered,
        QStringList({ "IMG_0100.DNG", "IMG_0100.JPG", "IMG_0100.xmp", "IMG_1.JPG", "IMG_1.xmp", "IMG_2.JPG",
            "IMG_2.xmp", "IMG_3.JPG", "IMG_3.xmp" }));

    view.setShowingSyncXMP(true);
    settle();
    auto *sync = view.findChild<SyncBrXMPSheet *>();
    ASSERT_TRUE(sync && sync->isVisible());
    EXPECT_EQ(sync->counts(), (SyncCounts { 1, 4 }));
    QTest::mouseClick(sync->startButton(), Qt::LeftButton);
    // A failed sync leaves no notice, so the wait runs out and the next assertion prints the
    // desk's error.
    waitFor([&] { return !desk.busy() && desk.syncNotice(); });
    ASSERT_TRUE(desk.syncNotice()) << desk.error().value_or(QString()).toStdString();
    EXPECT_TRUE(desk.syncNotice()->startsWith("已完成 1 秒同步")) << desk.syncNotice()->toStdString();
    // Looked for in the shoot folder, not in the delivery; scannedShoot writes no sidecar there.
    QFile sidecar(shoot + QStringLiteral("/IMG_0100.xmp"));
    ASSERT_TRUE(sidecar.open(QIODevice::ReadOnly));
    EXPECT_TRUE(sidecar.readAll().contains("xmp:Rating")) << "beside the DNG";
}

} // namespace
