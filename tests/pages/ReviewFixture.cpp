#include "ReviewFixture.h"

#include "ExifFixture.h"
#include "ScopedEnv.h"
#include "TinyDng.h"

#include "model/UuidText.h"
#include "pages/ReviewPage.h"
#include "pages/ReviewSidebar.h"
#include "pages/StatusButton.h"
#include "shell/MainView.h"
#include "workspace/Desk.h"
#include "workspace/StandardScan.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <stdexcept>

namespace {

void check(bool ok, const QString &what)
{
    if (!ok)
        throw std::runtime_error(what.toStdString());
}

// A picture to tell apart from the others: a gradient in its own hues with a disc and a bar.
QImage picture(int width, int height, int hue)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient fill(0, 0, width, height);
    fill.setColorAt(0, QColor::fromHsv(hue, 150, 220));
    fill.setColorAt(1, QColor::fromHsv((hue + 120) % 360, 200, 70));
    painter.fillRect(image.rect(), fill);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromHsv((hue + 200) % 360, 180, 240));
    painter.drawEllipse(QPointF(width * 0.35, height * 0.45), width * 0.18, height * 0.2);
    painter.setBrush(QColor::fromHsv((hue + 60) % 360, 220, 40));
    painter.drawRect(QRectF(width * 0.6, height * 0.2, width * 0.12, height * 0.6));
    return image;
}

void save(const QImage &image, const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    check(image.save(path, "JPEG", 90), QStringLiteral("could not write ") + path);
}

void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    check(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size(),
        QStringLiteral("could not write ") + path);
}

void makeShoot(const QString &root)
{
    save(picture(600, 400, 10), root + Shoot::landscape);
    save(picture(400, 600, 70), root + Shoot::portrait);
    save(picture(480, 480, 130), root + Shoot::square);
    save(picture(800, 400, 190), root + Shoot::panorama);
    save(picture(600, 450, 250).convertToFormat(QImage::Format_Grayscale8), root + Shoot::grey);
    const QImage burst = picture(640, 480, 300);
    for (qsizetype i = 0; i < Shoot::burst.size(); ++i) {
        save(burst, root + Shoot::burst[i]);
        ExifFixture::write(root + Shoot::burst[i],
            { { "Exif.Image.Make", std::string("Canon") },
                { "Exif.Image.Model", std::string("Canon EOS R5") },
                { "Exif.Photo.DateTimeOriginal", std::string("2024:05:01 12:00:00") },
                { "Exif.Photo.SubSecTimeOriginal", std::to_string(i * 3) } });
    }
    const QImage pair = picture(640, 480, 340);
    save(pair, root + Shoot::rawPair);
    write(root + Shoot::eveningLook + QStringLiteral("/IMG_0100.DNG"),
        TinyDng::make({ pair.scaled(64, 48), 1, {} }));
    QFile whole(root + Shoot::landscape);
    check(whole.open(QIODevice::ReadOnly), QStringLiteral("could not read the landscape frame"));
    const QByteArray bytes = whole.readAll();
    write(root + Shoot::truncated, bytes.left(bytes.size() / 3));
}

struct Scanned {
    QTemporaryDir dir;
    WeddingJob job;
};

void scan(Scanned &shoot)
{
    check(shoot.dir.isValid(), QStringLiteral("no temporary folder"));
    const QString root = shoot.dir.filePath(QStringLiteral("shoot/"));
    makeShoot(root);
    const ScopedEnv dataRoot("LUMARETH_WORKSPACE", shoot.dir.filePath(QStringLiteral("data")).toUtf8());
    WeddingJob draft;
    draft.root = QUrl::fromLocalFile(root);
    draft.recursive = true;
    draft.folderImport = true;
    draft.shootingType = ShootingType::wedding;
    shoot.job = Intake::scan(
        draft, standardScanEnvironment(), [](int, int, const QString &) {}, [] { return false; });
    check(shoot.job.finished && shoot.job.photos.size() == 10,
        QStringLiteral("the shoot scanned into %1 photos").arg(shoot.job.photos.size()));
}

// Made on first use: the shoot's folder and the scan's data root last as long as the program.
const Scanned &scanned()
{
    static Scanned shoot;
    static const bool made = (scan(shoot), true);
    Q_UNUSED(made);
    return shoot;
}

} // namespace

namespace Shoot {

const WeddingJob &job()
{
    return scanned().job;
}

QString previewFolder()
{
    return scanned().dir.filePath(QStringLiteral("data/") + uuidText(job().id));
}

} // namespace Shoot

WeddingJob ReviewTest::openShoot(const std::function<void(WeddingJob &job)> &edit)
{
    WeddingJob job = Shoot::job();
    if (edit)
        edit(job);
    const QDir previews(root() + u'/' + uuidText(job.id));
    QDir().mkpath(previews.path());
    for (QDirIterator files(Shoot::previewFolder(), QDir::Files); files.hasNext();) {
        files.next();
        QFile::copy(files.filePath(), previews.filePath(files.fileName()));
    }
    store({ job });
    desk().refreshProjects();
    go(DeskRoute::projectPage(job.id));
    return job;
}

ReviewPage *ReviewTest::reviewPage()
{
    return pageAs<ReviewPage>();
}

StatusButton *ReviewTest::statusButton(GalleryStatus status)
{
    return page()->findChild<StatusButton *>(QStringLiteral("status-") + rawValue(status));
}

ReviewTest::Dropped ReviewTest::drop(GalleryStatus status, const QMimeData &data)
{
    StatusButton *button = statusButton(status);
    const QPoint middle = button->rect().center();
    QDragEnterEvent enter(middle, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(button, &enter);
    QDropEvent drop(QPointF(middle), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(button, &drop);
    return { enter.isAccepted(), drop.isAccepted() };
}
