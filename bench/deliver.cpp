// Times a delivery: every JPEG of a folder (not its subfolders) delivered as a kept photo of a job,
// without a scan (the records are the files' sizes and dates), into a new delivery folder inside DEST.
// Strict SHA-256 verification by default, the byte-size check with --fast. Each run makes a new dated
// folder; DEST keeps them for a look afterwards.
//
//     deliver SOURCE DEST [--fast]
//
// Prints one line: "<n> files, <MB> MB, <s> s, <MB/s> MB/s" (decimal megabytes). Exits 2 on a usage
// error and 1 when the delivery fails or a file fails, with the messages.

#include "CommandLine.h"
#include "delivery/ExportRun.h"
#include "model/CullError.h"
#include "model/FileSystemError.h"
#include "model/StoredDate.h"
#include "model/WeddingJob.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

#include <sys/stat.h>

namespace {

// A kept job of the folder's JPEGs, each its own group.
WeddingJob keptJob(const QDir &folder)
{
    WeddingJob job;
    job.root = QUrl::fromLocalFile(folder.absolutePath());
    job.plan.emplace();
    for (const QString &name :
        folder.entryList({ "*.jpg", "*.jpeg", "*.JPG", "*.JPEG" }, QDir::Files, QDir::Name)) {
        struct stat status;
        if (::stat(QFile::encodeName(folder.filePath(name)).constData(), &status) != 0)
            continue;
        Photo photo;
        photo.path = name;
        photo.size = status.st_size;
        photo.modified = StoredDate::fromFileTime(status.st_mtim);
        job.photos.append(photo);
        job.groups.append(PhotoGroup { .photos = { name } });
        job.decisions[name] = ManualChoice::keep;
    }
    return job;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const CommandLine::Grammar grammar { .usage = QStringLiteral("deliver SOURCE DEST [--fast]"),
        .flags = { QStringLiteral("--fast") },
        .minimum = 2,
        .maximum = 2 };
    const std::optional<CommandLine::Arguments> read
        = CommandLine::parse(application.arguments().mid(1), grammar);
    if (!read)
        return CommandLine::usageError(grammar);
    const bool fast = read->has(QStringLiteral("--fast"));
    const QStringList &arguments = read->positional;
    const WeddingJob job = keptJob(QDir(arguments[0]));
    qint64 bytes = 0;
    for (const Photo &photo : job.photos)
        bytes += photo.size;

    QElapsedTimer timer;
    timer.start();
    Delivery::Attempt attempt;
    try {
        attempt = Delivery::exportReviewed(job, QUrl::fromLocalFile(QDir(arguments[1]).absolutePath()),
            { .verifyHashes = !fast }, std::nullopt, {});
    } catch (const CullError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    } catch (const FileSystemError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    const double megabytes = double(bytes) / 1e6;
    std::printf("%lld files, %.1f MB, %.2f s, %.1f MB/s\n", (long long)job.photos.size(), megabytes, seconds,
        megabytes / seconds);
    for (const auto &[path, message] : attempt.failures)
        std::fprintf(stderr, "%s\n", qPrintable(message));
    return attempt.failures.empty() ? 0 : 1;
}
