// Scans a folder of originals into a job, end to end, and times it:
//     scan FOLDER [--workers N] [--type STORED_TEXT] [--report-startup]
// The data root is LUMARETH_WORKSPACE (the previews go there); the job is a `general` job unless --type
// names another shooting type by its stored text. Saves go through the project library
// (`ProjectLibrary::importProjects`), so the scanned project lands in the data root's library. The scan
// runs in the program's own environment (standardScanEnvironment): the on-device vision, the selection's
// grouping, the people suggestions and the proposal. Prints the project id, its job file and photos per
// second for the reading phase and for the whole scan; with --report-startup also the time from the
// scan call to the first photo committed (its preview handed out), which holds the loading of the vision
// models as the program meets it: nothing is loaded before the scan (the models are checked after it).

#include "scan/Scan.h"
#include "CommandLine.h"
#include "model/CullError.h"
#include "model/EnumText.h"
#include "model/UuidText.h"
#include "model/WeddingJob.h"
#include "model/Workspace.h"
#include "platform/vision/BodyPose.h"
#include "platform/vision/FaceLandmarkDetector.h"
#include "workspace/StandardScan.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <exception>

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
    const CommandLine::Grammar grammar { .usage
        = QStringLiteral("scan FOLDER [--workers N] [--type STORED_TEXT] [--report-startup]"),
        .flags = { QStringLiteral("--report-startup") },
        .options = { QStringLiteral("--workers"), QStringLiteral("--type") },
        .minimum = 1,
        .maximum = 1 };
    const std::optional<CommandLine::Arguments> read = CommandLine::parse(app.arguments().mid(1), grammar);
    if (!read)
        return CommandLine::usageError(grammar);
    const QString folder = read->positional[0];
    std::optional<int> workers;
    if (read->given(QStringLiteral("--workers"))) {
        workers = CommandLine::number(read->value(QStringLiteral("--workers")), 1);
        if (!workers)
            return CommandLine::usageError(grammar);
    }
    ShootingType type = ShootingType::general;
    if (read->given(QStringLiteral("--type"))) {
        const auto named = fromRawValue<ShootingType>(read->value(QStringLiteral("--type")));
        if (!named)
            return fail(QStringLiteral("--type takes a shooting type's stored text, e.g. 通用"));
        type = *named;
    }
    const bool reportStartup = read->has(QStringLiteral("--report-startup"));

    WeddingJob job;
    job.root = QUrl::fromLocalFile(QFileInfo(folder).absoluteFilePath() + QLatin1Char('/'));
    job.recursive = true;
    job.shootingType = type;
    job.rules.concurrentReads = workers;

    const Intake::ScanEnvironment environment = standardScanEnvironment();

    QElapsedTimer whole;
    QElapsedTimer reading;
    qint64 readingMs = -1;
    qint64 firstCommitNs = -1;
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
            [] { return false; },
            [&](const QList<Photo> &) {
                if (firstCommitNs < 0)
                    firstCommitNs = whole.nsecsElapsed();
            });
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
        if (reportStartup)
            std::printf("startup: %.3f s from the scan call to the first photo committed\n",
                double(firstCommitNs) / 1e9);
    } catch (const CullError &error) {
        return fail(error.message());
    } catch (const std::exception &error) {
        return fail(QString::fromLocal8Bit(error.what()));
    }
    // Checked after the scan, which loads them as the program does; a missing model would have left
    // every photo without its vision.
    if (const auto missing = FaceLandmarks::checkModel())
        return fail(*missing);
    if (const auto missing = BodyPose::checkModel())
        return fail(*missing);
    return 0;
}
