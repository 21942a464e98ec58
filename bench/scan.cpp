// Scans a folder of originals into a job, end to end, and times it:
//     scan FOLDER [--workers N] [--type STORED_TEXT]
// The data root is LUMARETH_WORKSPACE (the previews go there); the job is a `general` job unless --type
// names another shooting type by its stored text. Saves go through the project library
// (`ProjectLibrary::importProjects`), so the scanned project lands in the data root's library. The
// photos are grouped with the selection's burst and similar-frame grouping and proposed by the selection's
// proposal engine, as the application does. Prints the project id, its job file and photos per second for the
// reading phase and for the whole scan.

#include "scan/Scan.h"
#include "analysis/Inspect.h"
#include "grouping/PortraitGrouping.h"
#include "library/ProjectLibrary.h"
#include "model/CullError.h"
#include "model/EnumText.h"
#include "model/UuidText.h"
#include "model/WeddingJob.h"
#include "model/Workspace.h"
#include "platform/vision/BodyPose.h"
#include "platform/vision/OnDeviceVision.h"
#include "scan/Enumerate.h"
#include "scan/Read.h"
#include "selection/Group.h"
#include "selection/Propose.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>

namespace {

int fail(const QString &message)
{
    std::fprintf(stderr, "%s\n", qPrintable(message));
    return 1;
}

// The project's current job file: at rest the library keeps one generation per project.
QString jobFile(const QUuid &id)
{
    const QDir projects(Workspace::root().toLocalFile() + QStringLiteral("Projects"));
    const QStringList files = projects.entryList({ uuidText(id) + QStringLiteral("-*.json") }, QDir::Files);
    return files.isEmpty() ? QString() : projects.filePath(files.first());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    std::optional<int> workers;
    ShootingType type = ShootingType::general;
    QString folder;
    while (!arguments.isEmpty()) {
        const QString argument = arguments.takeFirst();
        if (argument == QLatin1String("--workers") && !arguments.isEmpty()) {
            bool ok = false;
            workers = arguments.takeFirst().toInt(&ok);
            if (!ok)
                return fail(QStringLiteral("--workers takes a number"));
        } else if (argument == QLatin1String("--type") && !arguments.isEmpty()) {
            const auto named = fromRawValue<ShootingType>(arguments.takeFirst());
            if (!named)
                return fail(QStringLiteral("--type takes a shooting type's stored text, e.g. 通用"));
            type = *named;
        } else if (folder.isEmpty() && !argument.startsWith(QLatin1String("--"))) {
            folder = argument;
        } else {
            return fail(QStringLiteral("usage: scan FOLDER [--workers N] [--type STORED_TEXT]"));
        }
    }
    if (folder.isEmpty())
        return fail(QStringLiteral("usage: scan FOLDER [--workers N] [--type STORED_TEXT]"));
    if (const auto missing = FaceLandmarks::checkModel())
        return fail(*missing);
    if (const auto missing = BodyPose::checkModel())
        return fail(*missing);

    WeddingJob job;
    job.root = QUrl::fromLocalFile(QFileInfo(folder).absoluteFilePath() + QLatin1Char('/'));
    job.recursive = true;
    job.shootingType = type;
    job.rules.concurrentReads = workers;

    const auto vision = std::make_shared<OnDeviceVision>();
    Intake::ReadVision readVision;
    readVision.inspect
        = [vision](const QImage &picture, ShootingType shootingType, const ImageProperties &properties,
              Photo &photo) { Intake::inspect(picture, shootingType, properties, photo, *vision); };

    Intake::ScanEnvironment environment;
    environment.services.enumerate = &Intake::enumerate;
    environment.services.importProjects = &ProjectLibrary::importProjects;
    environment.services.group = &Selection::group;
    environment.services.propose = &Selection::propose;
    environment.services.suggest = [](const WeddingJob &scanned, const std::function<bool()> &cancelled) {
        return PortraitGrouping::suggest(scanned, cancelled);
    };
    environment.read = [&](const InputPhoto &input, const QString &root, const QString &previews, int index,
                           ShootingType shootingType, bool refine) {
        return Intake::read(input, root, previews, index, shootingType, refine, readVision);
    };

    QElapsedTimer whole;
    QElapsedTimer reading;
    qint64 readingMs = -1;
    whole.start();
    try {
        const WeddingJob result = Intake::scan(
            job, environment,
            [&](int done, int total, const QString &current) {
                if (done == 0 && !reading.isValid())
                    reading.start();
                if (done == total && readingMs < 0)
                    readingMs = reading.elapsed();
            },
            [] { return false; });
        const qint64 wholeMs = whole.elapsed();
        const int count = int(result.photos.size());
        int unreadable = 0;
        for (const Photo &photo : result.photos)
            unreadable += photo.error.has_value();
        std::printf("project: %s\n", qPrintable(uuidText(result.id)));
        std::printf("job: %s\n", qPrintable(jobFile(result.id)));
        std::printf("photos: %d (%d unreadable), workers: %d\n", count, unreadable,
            std::clamp(workers.value_or(4), 1, 8));
        std::printf("reading: %.2f photos per second (%.2f s)\n",
            count * 1000.0 / std::max<qint64>(readingMs, 1), readingMs / 1000.0);
        std::printf("whole scan: %.2f photos per second (%.2f s)\n",
            count * 1000.0 / std::max<qint64>(wholeMs, 1), wholeMs / 1000.0);
    } catch (const CullError &error) {
        return fail(error.message());
    } catch (const std::exception &error) {
        return fail(QString::fromLocal8Bit(error.what()));
    }
    return 0;
}
