#include "delivery/InPlaceFile.h"

#include "model/CullError.h"
#include "model/FileDescriptor.h"
#include "model/FileMoves.h"
#include "model/FilePath.h"
#include "model/FileSystemError.h"
#include "model/StoredDate.h"
#include "platform/labels/FinderLabels.h"

#include <QFile>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace InPlaceFile {

namespace {

StepHook &hook()
{
    static StepHook installed;
    return installed;
}

void passed(Step step, const QString &temporary)
{
    if (hook())
        hook()(step, temporary);
}

qint64 nanoseconds(const timespec &time)
{
    return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
}

bool sameVersion(const struct stat &status, const Original &original)
{
    return quint64(status.st_dev) == original.device && quint64(status.st_ino) == original.inode
        && qint64(status.st_size) == original.size
        && nanoseconds(status.st_mtim) == original.modifiedNanoseconds;
}

[[noreturn]] void notRegular(const QString &name)
{
    throw CullError(name + QStringLiteral("：不是可写入的普通文件"));
}

[[noreturn]] void changed(const QString &name)
{
    throw CullError(name + QStringLiteral("：同步期间文件已被改动，未写入"));
}

// Reads up to `size` bytes at `offset` into `buffer`, fewer only at the end of the file; the count read,
// or -1 with errno set.
qint64 readAt(int fd, char *buffer, qint64 size, qint64 offset)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t got = ::pread(fd, buffer + done, size_t(size - done), off_t(offset + done));
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        done += got;
    }
    return done;
}

// What the temporary file holds when read again equals `content`, to its last byte.
bool readsBack(int fd, const QByteArray &content)
{
    constexpr qint64 chunk = 256 * 1024;
    QByteArray back(chunk, Qt::Uninitialized);
    for (qint64 offset = 0;; offset += chunk) {
        const qint64 got = readAt(fd, back.data(), chunk, offset);
        if (got < 0)
            return false;
        const qint64 expected = qMin(chunk, qMax<qint64>(0, content.size() - offset));
        if (got != expected
            || QByteArrayView(back.constData(), got) != QByteArrayView(content).sliced(offset, got))
            return false;
        if (got < chunk)
            return true;
    }
}

// Moves the temporary file to `target`, never over an existing file.
int renameNew(const QByteArray &temporary, const QByteArray &target)
{
    if (::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    // File systems without the exclusive rename: a hard link fails on an existing target just the same.
    if (::link(temporary.constData(), target.constData()) != 0)
        return -1;
    ::unlink(temporary.constData());
    return 0;
}

// The write shared by `replace` (with the original) and `create` (without).
Written install(const QString &path, const Original *original, const QByteArray &content)
{
    const QString name = FilePath::lastComponent(path);
    const QString temporaryPath = ::temporaryPath(path);
    const QByteArray temporary = QFile::encodeName(temporaryPath);
    const QByteArray target = QFile::encodeName(path);

    FileDescriptor file(::open(
        temporary.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, original ? 0600 : 0666));
    if (file.get() < 0)
        throw FileSystemError(name, errno);
    try {
        passed(Step::created, temporaryPath);
        if (!writeAll(file.get(), content))
            throw FileSystemError(name, errno);
        if (original) {
            FileDescriptor old(::open(target.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
            struct stat status;
            if (old.get() < 0 || ::fstat(old.get(), &status) != 0)
                throw FileSystemError(name, errno);
            if (!sameVersion(status, *original))
                changed(name);
            if (::fchmod(file.get(), original->mode) != 0
                || !FinderLabels::copyUserAttributes(old.get(), file.get()))
                throw FileSystemError(name, errno);
        }
        passed(Step::written, temporaryPath);
        if (syncRetrying(file.get()) != 0)
            throw FileSystemError(name, errno);
        passed(Step::synced, temporaryPath);
        if (!readsBack(file.get(), content))
            throw CullError(name + QStringLiteral("：写入后读回的内容不一致，未写入"));
        passed(Step::verified, temporaryPath);
        struct stat status;
        if (::fstat(file.get(), &status) != 0 || !file.close())
            throw FileSystemError(name, errno);
        const Written written { qint64(status.st_size), StoredDate::fromFileTime(status.st_mtim) };

        if (original) {
            // The last look before the rename; nothing can make the two one step on this system.
            struct stat now;
            if (::lstat(target.constData(), &now) != 0 || !S_ISREG(now.st_mode)
                || !sameVersion(now, *original))
                changed(name);
            if (::rename(temporary.constData(), target.constData()) != 0)
                throw FileSystemError(name, errno);
        } else if (renameNew(temporary, target) != 0) {
            if (errno == EEXIST)
                changed(name);
            throw FileSystemError(name, errno);
        }
        passed(Step::renamed, temporaryPath);
        return written;
    } catch (...) {
        ::unlink(temporary.constData());
        throw;
    }
}

// Flushes the folder holding `path`; unlike a delivery's, a failure here fails the write.
void syncFolderOf(const QString &path)
{
    const QString folder = FilePath::folder(path);
    const FileDescriptor directory(
        ::open(QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder).constData(),
            O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.get() < 0 || syncRetrying(directory.get()) != 0)
        throw FileSystemError(FilePath::lastComponent(path), errno);
}

Written installDurably(const QString &path, const Original *original, const QByteArray &content)
{
    const Written written = install(path, original, content);
    syncFolderOf(path);
    passed(Step::folderSynced, QString());
    return written;
}

} // namespace

Original read(const QString &path)
{
    const QString name = FilePath::lastComponent(path);
    const QByteArray native = QFile::encodeName(path);
    struct stat status;
    if (::lstat(native.constData(), &status) != 0)
        throw FileSystemError(name, errno);
    if (!S_ISREG(status.st_mode))
        notRegular(name);
    // A file without any write permission was locked by its owner; it stays locked even for a user the
    // system would let write it.
    if ((status.st_mode & 0222) == 0)
        throw FileSystemError(name, EACCES);
    if (::access(native.constData(), W_OK) != 0)
        throw FileSystemError(name, errno);
    const FileDescriptor file(::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (file.get() < 0) {
        if (errno == ELOOP)
            notRegular(name);
        throw FileSystemError(name, errno);
    }
    if (::fstat(file.get(), &status) != 0)
        throw FileSystemError(name, errno);
    if (!S_ISREG(status.st_mode))
        notRegular(name);
    Original original;
    // One byte to spare, so that a file grown since its status was read shows as changed.
    original.content.resize(qsizetype(status.st_size) + 1);
    const qint64 got = readAt(file.get(), original.content.data(), original.content.size(), 0);
    if (got < 0)
        throw FileSystemError(name, errno);
    original.content.truncate(got);
    original.device = quint64(status.st_dev);
    original.inode = quint64(status.st_ino);
    original.size = qint64(status.st_size);
    original.modifiedNanoseconds = nanoseconds(status.st_mtim);
    original.mode = uint(status.st_mode & 07777);
    // A file that grew or shrank while it was read gives no version to replace.
    if (original.content.size() != original.size)
        changed(name);
    return original;
}

Written replace(const QString &path, const Original &original, const QByteArray &content)
{
    return installDurably(path, &original, content);
}

Written create(const QString &path, const QByteArray &content)
{
    return installDurably(path, nullptr, content);
}

void setStepHook(StepHook hook)
{
    InPlaceFile::hook() = std::move(hook);
}

} // namespace InPlaceFile
