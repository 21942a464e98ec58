// A second process for the library's tests, run with LUMARETH_WORKSPACE set by the test:
//
//     library-test-helper store-each TAG COUNT   stores COUNT new projects, one call each
//     library-test-helper hold JOB.json          takes the lock, prints "locked", waits for a line on
//                                                its input, stores the job under that same lock and
//                                                lets go
//     library-test-helper crash-at N JOB.json... stores the jobs in one call, ending the process at
//                                                once (exit status 3) before the N-th file step
//
//     library-test-helper churn RUN CYCLES PHOTOS
//                                                CYCLES times (0: until killed) the writes a working
//                                                program makes: a save of project `cycle % 3` titled
//                                                "RUN-cycle" (then "saved CYCLE" on its output), a
//                                                project imported, given a folder and deleted, and an
//                                                in-place sync of every JPEG in PHOTOS (then "synced
//                                                CYCLE")
//
// Exit status 0 on success, 1 on a failure (its message on the error output), 2 on bad arguments.

#include "delivery/InPlaceXMPSync.h"
#include "library/LibraryLock.h"
#include "library/LibraryPaths.h"
#include "library/LibrarySteps.h"
#include "library/LibraryStore.h"
#include "library/ProjectLibrary.h"
#include "model/CullError.h"
#include "model/ScanPreview.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

// The three projects the churn saves in turn.
QUuid churnProject(int index)
{
    return QUuid::fromString(QStringLiteral("00000000-0000-4000-8000-00000000000%1").arg(index));
}

WeddingJob readJobFile(const char *path)
{
    QFile in(QString::fromLocal8Bit(path));
    if (!in.open(QIODevice::ReadOnly))
        throw CullError(QStringLiteral("cannot read %1").arg(in.fileName()));
    return readJobDocument(in.readAll());
}

void churn(const QString &run, int cycles, const QString &photos)
{
    WeddingJob sync;
    sync.root = QUrl::fromLocalFile(photos);
    sync.plan.emplace();
    sync.ratings.emplace();
    for (const QString &name : QDir(photos).entryList({ QStringLiteral("*.jpg") }, QDir::Files, QDir::Name)) {
        Photo photo;
        photo.path = name;
        sync.photos.append(photo);
    }
    const Delivery::InPlaceXMPOptions options { .includeJPG = true };
    for (int cycle = 0; cycles == 0 || cycle < cycles; ++cycle) {
        WeddingJob saved;
        saved.id = churnProject(cycle % 3);
        saved.root = QUrl::fromLocalFile(QStringLiteral("/photos/%1/").arg(cycle % 3));
        saved.projectTitle = QStringLiteral("%1-%2").arg(run).arg(cycle);
        ProjectLibrary::importProjects({ saved });
        std::printf("saved %d\n", cycle);
        std::fflush(stdout);

        WeddingJob passing;
        passing.root = QUrl::fromLocalFile(QStringLiteral("/photos/passing/"));
        ProjectLibrary::importProjects({ passing });
        QFile preview(ScanPreview::folder(passing.id) + QStringLiteral("/0.jpg"));
        QDir().mkpath(ScanPreview::folder(passing.id));
        if (preview.open(QIODevice::WriteOnly))
            preview.write("preview");
        preview.close();
        ProjectLibrary::deleteProject(passing.id);

        for (const Photo &photo : sync.photos)
            (*sync.ratings)[photo.path] = 1 + cycle % 5;
        const Delivery::InPlaceXMPResult result = Delivery::syncXMPInPlace(
            sync, options, [](int, int, const QString &) {},
            [](const WeddingJob &) { return std::map<QString, Proposal>(); });
        if (result.failedCount)
            throw CullError(result.warnings.join(u'\n'));
        std::printf("synced %d\n", cycle);
        std::fflush(stdout);
    }
}

int run(int argc, char **argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "store-each" && argc == 4) {
        const int count = std::atoi(argv[3]);
        for (int i = 0; i < count; ++i) {
            WeddingJob job;
            job.root = QUrl::fromLocalFile(
                QStringLiteral("/photos/%1-%2/").arg(QString::fromLocal8Bit(argv[2])).arg(i));
            ProjectLibrary::importProjects({ job });
        }
        return 0;
    }
    if (command == "hold" && argc == 3) {
        const WeddingJob job = readJobFile(argv[2]);
        const LibraryPaths paths = LibraryPaths::current();
        const LibraryLock lock(paths);
        std::printf("locked\n");
        std::fflush(stdout);
        std::string line;
        std::getline(std::cin, line);
        ProjectLibrary::store(paths, { job }, std::nullopt, ProjectLibrary::readCatalog(paths));
        return 0;
    }
    if (command == "crash-at" && argc >= 4) {
        QList<WeddingJob> jobs;
        for (int i = 3; i < argc; ++i)
            jobs.append(readJobFile(argv[i]));
        static std::atomic<int> steps = 0;
        static int crashAt = std::atoi(argv[2]);
        LibrarySteps::setHook([](LibrarySteps::Step, const QString &) {
            if (steps++ == crashAt)
                ::_exit(3);
            return 0;
        });
        ProjectLibrary::importProjects(jobs);
        return 0;
    }
    if (command == "churn" && argc == 5) {
        churn(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]), QString::fromLocal8Bit(argv[4]));
        return 0;
    }
    std::fprintf(stderr,
        "usage: library-test-helper store-each TAG COUNT | hold JOB | crash-at N JOB... | churn RUN CYCLES "
        "PHOTOS\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    try {
        return run(argc, argv);
    } catch (const CullError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
}
