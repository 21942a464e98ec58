/*
 * Turns the chosen photos into a plan of copies, carries it out inside one folder and returns the
 * attempt from which a later resume starts. The order is fixed: choose, open the folder, plan,
 * check the space, copy, write sidecars, write the two texts, rename. A Run holds the state these
 * steps share; its copy method records one file's errors in the attempt, while errors thrown
 * outside it end the run. Fresh and resumed runs take the same path but differ in folder, files
 * copied and clean-up.
 */
#include "delivery/ExportRun.h"

#include "delivery/DeliveryFiles.h"
#include "delivery/DeliveryFolder.h"
#include "delivery/DeliveryOutcome.h"
#include "delivery/DeliveryPlan.h"
#include "delivery/DeliverySidecars.h"
#include "delivery/FileFailure.h"
#include "delivery/VerifiedCopy.h"
#include "delivery/XMPIndex.h"
#include "model/ByteCountText.h"
#include "model/CullError.h"
#include "model/FileMoves.h"
#include "model/FilePath.h"
#include "model/FileSystemError.h"
#include "model/StoredDate.h"
#include "model/TemporaryFiles.h"
#include "model/UuidText.h"
#include "model/WeddingJob.h"
#include "platform/labels/FinderLabels.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QUuid>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace Delivery {

namespace {

const QString cancelMessage = QStringLiteral("已取消本次导出（已复制的文件保留在目标目录，可按需清理）。");

// Thrown when the photographer cancels, so that the clean-up knows to keep the folder.
struct Cancelled : CullError {
    Cancelled()
        : CullError(cancelMessage)
    {
    }
};

QString folderName()
{
    return QStringLiteral("照片交付-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")) + u'-'
        + uuidText(QUuid::createUuid()).left(6);
}

[[noreturn]] void changedSinceScan(const QString &source)
{
    throw CullError(QStringLiteral("扫描后文件已变化：") + source + QStringLiteral("。请重新扫描。"));
}

// Opens the original without following a link and checks, on the opened file, that it is still the
// file the scan saw: a regular file of the recorded size, modified within 2 seconds of the recorded
// date. Returns its descriptor and its size.
std::pair<int, qint64> openUnchanged(const QString &root, const OriginalFile &file)
{
    const QString path = QDir(root).filePath(file.path);
    // O_NONBLOCK keeps the open from hanging when a named pipe now stands at the path; the S_ISREG
    // check below then rejects it.
    const int fd
        = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // A link, a missing file or a path component that is no longer a folder counts as a change
        // since the scan; other errors, such as a denied permission, keep their own message.
        if (errno == ELOOP || errno == ENOENT || errno == ENOTDIR)
            changedSinceScan(file.path);
        throw FileSystemError(file.path, errno);
    }
    struct stat status;
    if (::fstat(fd, &status) != 0) {
        // Kept first, because close may overwrite errno.
        const int error = errno;
        ::close(fd);
        throw FileSystemError(file.path, error);
    }
    if (!S_ISREG(status.st_mode) || qint64(status.st_size) != file.size
        || std::fabs(StoredDate::fromFileTime(status.st_mtim) - file.modified) > 2.0) {
        ::close(fd);
        changedSinceScan(file.path);
    }
    return { fd, qint64(status.st_size) };
}

struct Run {
    const WeddingJob &job;
    const ExportOptions &options;
    QString root;
    DeliveryFolder working;
    bool resumed = false;
    bool labels = false;
    Attempt attempt;

    void copy(const CopyEntry &entry)
    {
        const std::optional<QString> failure = fileFailure([&] {
            // The copy reads from the descriptor that was checked, so replacing the file at the
            // path afterwards can't change which file is delivered.
            const auto [fd, size] = openUnchanged(root, entry.file);
            const auto close = qScopeGuard([fd = fd] { ::close(fd); });
            const DeliveryFolder folder = working.subfolder(FilePath::folder(entry.destination));
            const QString name = FilePath::lastComponent(entry.destination);
            const QString result = copyVerified(fd, entry.file.path, folder.descriptor(),
                folder.path() + u'/' + name, size, resumed, options.verifyHashes);
            if (labels && entry.photoID && job.finderColors) {
                const auto color = job.finderColors->find(*entry.photoID);
                if (color != job.finderColors->end()) {
                    // A label that can't be set ends here as a warning; without this inner
                    // fileFailure it would skip the two updates below and count as a failed copy.
                    if (auto warning
                        = fileFailure([&] { FinderLabels::apply(color->second, folder.reach(name)); }))
                        attempt.warnings[entry.file.path] = *warning;
                }
            }
            // Reached only after copyVerified has returned; the erase then clears the failure a
            // resumed run inherited for this file.
            attempt.hashes[entry.file.path] = result;
            attempt.failures.erase(entry.file.path);
        });
        if (failure)
            attempt.failures[entry.file.path] = *failure;
    }
};

double steadySeconds()
{
    // The epoch is arbitrary, so only differences between two readings mean anything.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

std::optional<qint64> availableSpace(const QString &folder)
{
    struct statvfs volume;
    if (::statvfs(QFile::encodeName(folder).constData(), &volume) != 0)
        return std::nullopt;
    // Free blocks are counted in fragments: 1000 of 4096 bytes give 4096000.
    return qint64(volume.f_bavail) * qint64(volume.f_frsize);
}

Attempt exportReviewed(const WeddingJob &job, const QUrl &to, const ExportOptions &options,
    const std::optional<Attempt> &retry, const ExportServices &services)
{
    // Runs before a folder exists, so a choice that throws leaves nothing to clean up.
    const DeliveryChoice choice = choosePhotos(job, options, services);

    const timespec started = TemporaryFiles::clockNow();
    const QString parent = to.toLocalFile();
    const QString name = folderName();
    const QString final = retry ? retry->location.toLocalFile() : QDir(parent).filePath(name);
    const QString working = retry ? final : final + QStringLiteral("-导出中");
    Run run { job, options, job.root.toLocalFile(),
        retry ? DeliveryFolder::openExisting(working) : DeliveryFolder::create(working) };
    run.resumed = retry.has_value();
    // The location is the final name from the start, since a retry opens its folder from there.
    run.attempt = retry ? *retry : Attempt { QUrl::fromLocalFile(final), {}, {}, {} };

    try {
        // One run at a time writes into a delivery, so what an earlier one left is older than this one.
        if (run.resumed)
            run.working.removeLeftovers(started);
        const QString keptFolder
            = options.specificIDs ? QStringLiteral("所选照片") : QStringLiteral("已筛选");
        run.working.subfolder(keptFolder);
        run.working.subfolder(QStringLiteral("待复核"));
        XMPIndex sidecars;
        const CopyPlan plan = planCopies(job, choice, options, keptFolder, sidecars);

        QList<CopyEntry> now;
        qint64 needed = 0;
        for (const CopyEntry &entry : plan.entries) {
            // With 500 planned files of which 3 failed, a resume copies those 3 and needs space
            // for them alone.
            if (!run.resumed || retry->failures.count(entry.file.path)) {
                now.append(entry);
                needed += entry.file.size;
            }
        }
        const auto freeSpace = services.freeSpace ? services.freeSpace(working) : availableSpace(working);
        // An unknown or negative figure skips the check.
        if (freeSpace && *freeSpace >= 0 && *freeSpace < needed)
            throw CullError(QStringLiteral("交付位置空间不足，原片还需要 ") + byteCountText(needed) + u'。');
        run.labels = FinderLabels::supportsFinderLabels(run.working.reach());

        const auto clock = services.clock ? services.clock : steadySeconds;
        std::optional<double> reported;
        const int total = int(now.size());
        for (int i = 0; i < total; ++i) {
            if (services.cancelled && services.cancelled())
                throw Cancelled();
            const CopyEntry &entry = now.at(i);
            if (services.progress) {
                const double time = clock();
                // The first file sets `reported`, so it holds a value whenever the last test reads
                // it. After a report at 10.00 s, a file starting at 10.10 s is passed over and one
                // at 10.16 s is reported.
                if (i == 0 || i + 1 == total || time - *reported >= 0.15) {
                    services.progress(i, total, entry.file.path);
                    reported = time;
                }
            }
            run.copy(entry);
            // copy stores a failure instead of throwing it, so ending the run at the first one
            // takes this look into the attempt.
            if (!options.keepPartial) {
                const auto failure = run.attempt.failures.find(entry.file.path);
                if (failure != run.attempt.failures.end())
                    throw CullError(failure->second);
            }
        }

        int xmpWritten = 0;
        // Gets every planned entry, not just `now`, so that a RAW and its JPEG copied in different
        // attempts still form one group.
        if (options.writeRatings)
            xmpWritten = writeRatingSidecars(
                { job, choice.plan, options, run.root, run.working, plan.entries, sidecars }, run.attempt);

        // Built after the sidecars, whose count and warnings belong in the outcome.
        const Outcome outcome { choice.plan, choice.kept, choice.review, options.specificIDs, options.format,
            options.copyExistingXMP, options.writeRatings, xmpWritten, plan.exportPaths, run.attempt };
        run.working.writeFile(QStringLiteral("筛选清单.csv"), deliveryList(job, outcome));
        run.working.writeFile(QStringLiteral("本单规则.txt"), rulesSummary(job, outcome));
        if (!run.resumed) {
            moveWithoutReplacing(working, final);
            syncFolder(parent);
        }
    } catch (const Cancelled &) {
        throw;
    } catch (...) {
        // On a resumed run `working` is the delivery itself, with the copies of earlier attempts
        // in it.
        if (!run.resumed)
            removeAll(working);
        throw;
    }
    return run.attempt;
}

} // namespace Delivery
