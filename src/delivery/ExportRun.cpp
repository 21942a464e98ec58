#include "delivery/ExportRun.h"

#include "delivery/DeliveryFiles.h"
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

// A resumed run's folder: a directory, not a link. A missing folder is the system's error.
void checkResumedFolder(const QString &folder)
{
    struct stat status;
    if (::lstat(QFile::encodeName(folder).constData(), &status) != 0)
        throw FileSystemError(FilePath::lastComponent(folder), errno);
    if (!S_ISDIR(status.st_mode))
        throw CullError(QStringLiteral("请先恢复上次导出的文件夹，再重试。"));
}

void makeFolder(const QString &folder)
{
    if (::mkdir(QFile::encodeName(folder).constData(), 0777) != 0)
        throw FileSystemError(FilePath::lastComponent(folder), errno);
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
    const int fd
        = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ELOOP || errno == ENOENT || errno == ENOTDIR)
            changedSinceScan(file.path);
        throw FileSystemError(file.path, errno);
    }
    struct stat status;
    if (::fstat(fd, &status) != 0) {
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
    QString working;
    bool resumed = false;
    bool labels = false;
    Attempt attempt;

    void copy(const CopyEntry &entry)
    {
        const std::optional<QString> failure = fileFailure([&] {
            const auto [fd, size] = openUnchanged(root, entry.file);
            const auto close = qScopeGuard([fd = fd] { ::close(fd); });
            const QString target = working + u'/' + entry.destination;
            createFolders(FilePath::folder(target));
            const QString result
                = copyVerified(fd, entry.file.path, target, size, resumed, options.verifyHashes);
            if (labels && entry.photoID && job.finderColors) {
                const auto color = job.finderColors->find(*entry.photoID);
                if (color != job.finderColors->end()) {
                    if (auto warning = fileFailure([&] { FinderLabels::apply(color->second, target); }))
                        attempt.warnings[entry.file.path] = *warning;
                }
            }
            attempt.hashes[entry.file.path] = result;
            attempt.failures.erase(entry.file.path);
        });
        if (failure)
            attempt.failures[entry.file.path] = *failure;
    }
};

double steadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

std::optional<qint64> availableSpace(const QString &folder)
{
    struct statvfs volume;
    if (::statvfs(QFile::encodeName(folder).constData(), &volume) != 0)
        return std::nullopt;
    return qint64(volume.f_bavail) * qint64(volume.f_frsize);
}

Attempt exportReviewed(const WeddingJob &job, const QUrl &to, const ExportOptions &options,
    const std::optional<Attempt> &retry, const ExportServices &services)
{
    const DeliveryChoice choice = choosePhotos(job, options, services);

    const QString parent = to.toLocalFile();
    const QString name = folderName();
    const QString final = retry ? retry->location.toLocalFile() : QDir(parent).filePath(name);
    Run run { job, options, job.root.toLocalFile(), retry ? final : final + QStringLiteral("-导出中") };
    run.resumed = retry.has_value();
    if (run.resumed)
        checkResumedFolder(run.working);
    else
        makeFolder(run.working);
    run.attempt = retry ? *retry : Attempt { QUrl::fromLocalFile(final), {}, {}, {} };

    try {
        const QString keptFolder
            = options.specificIDs ? QStringLiteral("所选照片") : QStringLiteral("已筛选");
        createFolders(run.working + u'/' + keptFolder);
        createFolders(run.working + QStringLiteral("/待复核"));
        XMPIndex sidecars;
        const CopyPlan plan = planCopies(job, choice, options, keptFolder, sidecars);

        QList<CopyEntry> now;
        qint64 needed = 0;
        for (const CopyEntry &entry : plan.entries) {
            if (!run.resumed || retry->failures.count(entry.file.path)) {
                now.append(entry);
                needed += entry.file.size;
            }
        }
        const auto freeSpace
            = services.freeSpace ? services.freeSpace(run.working) : availableSpace(run.working);
        if (freeSpace && *freeSpace >= 0 && *freeSpace < needed)
            throw CullError(QStringLiteral("交付位置空间不足，原片还需要 ") + byteCountText(needed) + u'。');
        run.labels = FinderLabels::supportsFinderLabels(run.working);

        const auto clock = services.clock ? services.clock : steadySeconds;
        std::optional<double> reported;
        const int total = int(now.size());
        for (int i = 0; i < total; ++i) {
            if (services.cancelled && services.cancelled())
                throw Cancelled();
            const CopyEntry &entry = now.at(i);
            if (services.progress) {
                const double time = clock();
                if (i == 0 || i + 1 == total || time - *reported >= 0.15) {
                    services.progress(i, total, entry.file.path);
                    reported = time;
                }
            }
            run.copy(entry);
            if (!options.keepPartial) {
                const auto failure = run.attempt.failures.find(entry.file.path);
                if (failure != run.attempt.failures.end())
                    throw CullError(failure->second);
            }
        }

        int xmpWritten = 0;
        if (options.writeRatings)
            xmpWritten = writeRatingSidecars(
                { job, choice.plan, options, run.root, run.working, plan.entries, sidecars }, run.attempt);

        const Outcome outcome { choice.plan, choice.kept, choice.review, options.specificIDs, options.format,
            options.copyExistingXMP, options.writeRatings, xmpWritten, plan.exportPaths, run.attempt };
        writeAtomically(run.working + QStringLiteral("/筛选清单.csv"), deliveryList(job, outcome));
        writeAtomically(run.working + QStringLiteral("/本单规则.txt"), rulesSummary(job, outcome));
        if (!run.resumed) {
            moveWithoutReplacing(run.working, final);
            syncFolder(parent);
        }
    } catch (const Cancelled &) {
        throw;
    } catch (...) {
        if (!run.resumed)
            removeAll(run.working);
        throw;
    }
    return run.attempt;
}

} // namespace Delivery
