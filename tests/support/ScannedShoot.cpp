/*
 * Builds small photo folders from drawn pictures, dated JPEGs and fixture copies, then runs the
 * scan on them. Each public function keeps its shoot in a function-local static: the first call
 * makes the files and scans them, later calls return the same object. A failed check() throws out
 * of that initialiser, which leaves the static unset, so the next call starts again in a new
 * temporary folder.
 */
#include "ScannedShoot.h"

#include "ExifFixture.h"
#include "ScopedEnv.h"
#include "TinyDng.h"

#include "model/UuidText.h"
#include "workspace/StandardScan.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <functional>

#include <memory>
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
    // The later hues wrap round, so 340 + 120 becomes 100. The plain hue above is not wrapped and
    // has to lie within 0 to 359 itself.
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

// One camera's frame at a clock time ("2024:05:01 10:00:00") and hundredths of a second.
void dated(const QImage &image, const QString &path, const std::string &time, int hundredths = 0)
{
    // Saving replaces the whole file, tags included, so it has to come before the tags are
    // written.
    save(image, path);
    // The number is written without padding, and Exif reads SubSecTimeOriginal as the digits after
    // the decimal point: 3 becomes "3" and 30 becomes "30", and both mean 0.3 s.
    ExifFixture::write(path,
        { { "Exif.Image.Make", std::string("Canon") }, { "Exif.Image.Model", std::string("Canon EOS R5") },
            { "Exif.Photo.DateTimeOriginal", time },
            { "Exif.Photo.SubSecTimeOriginal", std::to_string(hundredths) } });
}

void makeReviewShoot(const QString &root)
{
    save(picture(600, 400, 10), root + Shoot::landscape);
    save(picture(400, 600, 70), root + Shoot::portrait);
    save(picture(480, 480, 130), root + Shoot::square);
    save(picture(800, 400, 190), root + Shoot::panorama);
    // Converting to Grayscale8 makes the JPEG writer store a single channel, not a colour picture
    // that merely looks grey.
    save(picture(600, 450, 250).convertToFormat(QImage::Format_Grayscale8), root + Shoot::grey);
    // The frames of the burst share one picture, so they differ only in name and sub-second tag.
    const QImage burst = picture(640, 480, 300);
    for (qsizetype i = 0; i < Shoot::burst.size(); ++i)
        dated(burst, root + Shoot::burst[i], "2024:05:01 12:00:00", int(i * 3));
    const QImage pair = picture(640, 480, 340);
    save(pair, root + Shoot::rawPair);
    // The RAW half shows the same picture at a tenth of the size, 640 x 480 down to 64 x 48, which
    // keeps the 4:3 shape.
    write(root + Shoot::eveningLook + QStringLiteral("/IMG_0100.DNG"),
        TinyDng::make({ pair.scaled(64, 48), 1, {} }));
    // Reads back the landscape frame, which therefore has to be saved earlier in this function.
    // The first third of its bytes keeps the start of a real JPEG but loses the rest of the
    // picture data.
    QFile whole(root + Shoot::landscape);
    check(whole.open(QIODevice::ReadOnly), QStringLiteral("could not read the landscape frame"));
    const QByteArray bytes = whole.readAll();
    write(root + Shoot::truncated, bytes.left(bytes.size() / 3));
}

void makeDay(const QString &root)
{
    // The step goes straight into the seconds field, padded to two digits: 00, 20, 40. It has to
    // stay below 60, which also limits the evening frames below (00, 25, 50) to three at this
    // spacing.
    for (qsizetype i = 0; i < Shoot::morning.size(); ++i)
        dated(picture(600, 400, 20 + 6 * int(i)), root + Shoot::morning[i],
            QStringLiteral("2024:05:01 10:00:%1").arg(20 * i, 2, 10, QLatin1Char('0')).toStdString());
    const QImage burst = picture(600, 400, 110);
    for (qsizetype i = 0; i < Shoot::morningBurst.size(); ++i)
        dated(burst, root + Shoot::morningBurst[i], "2024:05:01 10:01:00", int(i * 30));
    for (qsizetype i = 0; i < Shoot::evening.size(); ++i)
        dated(picture(400, 600, 200 + 6 * int(i)), root + Shoot::evening[i],
            QStringLiteral("2024:05:01 11:00:%1").arg(25 * i, 2, 10, QLatin1Char('0')).toStdString());
}

// QFile::copy doesn't overwrite, so a target that exists already ends in a throw.
void copy(const QString &fixture, const QString &to)
{
    QDir().mkpath(QFileInfo(to).path());
    check(QFile::copy(QStringLiteral(SV_FIXTURES_DIR "/") + fixture, to),
        QStringLiteral("could not copy ") + fixture);
}

// Keeps the folder and the job scanned from it together: destroying the QTemporaryDir deletes the
// photos and previews that the job and previewFolder refer to.
struct Made {
    QTemporaryDir dir;
    Shoot::Scanned scanned;
};

// Makes the shoot's files with `make` and scans them into a data root of its own; both last as long as the
// program.
std::unique_ptr<Made> scan(const std::function<void(const QString &root)> &make, qsizetype photos)
{
    auto made = std::make_unique<Made>();
    check(made->dir.isValid(), QStringLiteral("no temporary folder"));
    // The trailing slash matters, because the makers append relative names such as
    // "frames/landscape.jpg" directly to root.
    const QString root = made->dir.filePath(QStringLiteral("shoot/"));
    make(root);
    // Has to be set before standardScanEnvironment() is called and stay set through the scan. The
    // old value comes back when this function returns or throws.
    const ScopedEnv dataRoot("LUMARETH_WORKSPACE", made->dir.filePath(QStringLiteral("data")).toUtf8());
    WeddingJob draft;
    draft.root = QUrl::fromLocalFile(root);
    draft.recursive = true;
    draft.folderImport = true;
    draft.shootingType = ShootingType::wedding;
    WeddingJob &job = made->scanned.job;
    job = Intake::scan(
        draft, standardScanEnvironment(), [](int, int, const QString &) {}, [] { return false; });
    check(job.finished && job.photos.size() == photos,
        QStringLiteral("the shoot scanned into %1 photos").arg(job.photos.size()));
    // Built only after the scan, because the folder is named by the id of the job that the scan
    // returned.
    made->scanned.previewFolder = made->dir.filePath(QStringLiteral("data/") + uuidText(job.id));
    return made;
}

} // namespace

namespace Shoot {

const Scanned &review()
{
    // Ten photos: five single frames, three of the burst, the truncated file, which still counts,
    // and the RAW + JPEG pair, which counts once.
    static const std::unique_ptr<Made> made = scan(makeReviewShoot, 10);
    return made->scanned;
}

const Scanned &day()
{
    // The ten of the review shoot plus three morning frames, four of the morning burst and three
    // evening frames.
    static const std::unique_ptr<Made> made = scan(
        [](const QString &root) {
            makeReviewShoot(root);
            makeDay(root);
        },
        20);
    return made->scanned;
}

const Scanned &portraits()
{
    static const std::unique_ptr<Made> made = scan(
        [](const QString &root) {
            copy(QStringLiteral("faces/astronaut.jpg"), root + Shoot::openEyes);
            copy(QStringLiteral("faces/astronaut-eyes-closed.jpg"), root + Shoot::closedEyes);
        },
        2);
    return made->scanned;
}

} // namespace Shoot
