#include "delivery/VerifiedCopy.h"

#include "delivery/CopySteps.h"
#include "delivery/Sha256.h"
#include "model/CullError.h"
#include "model/FileDescriptor.h"
#include "model/FileMoves.h"
#include "model/FilePath.h"
#include "model/FileSystemError.h"
#include "model/TemporaryFiles.h"

#include <QFile>
#include <QScopeGuard>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace Delivery {

namespace {

using CopySteps::Step;

constexpr qsizetype blockSize = 2 * 1024 * 1024;

[[noreturn]] void fail(const QString &path, int error)
{
    throw FileSystemError(FilePath::lastComponent(path), error ? error : EIO);
}

// One page-aligned 2 MiB block, reused for every read of a call.
struct Block {
    std::unique_ptr<char, decltype(&std::free)> data {
        static_cast<char *>(std::aligned_alloc(4096, blockSize)), &std::free
    };
};

// Reads the next block at `offset`; 0 at the end. Retries interrupted reads.
qsizetype readBlock(int fd, char *buffer, qint64 offset, const QString &name)
{
    for (;;) {
        const ssize_t count = ::pread(fd, buffer, size_t(blockSize), off_t(offset));
        if (count >= 0)
            return count;
        if (errno != EINTR)
            fail(name, errno);
    }
}

QString digestOf(int fd, const QString &name)
{
    Block block;
    Sha256 hash;
    qint64 offset = 0;
    while (const qsizetype count = readBlock(fd, block.data.get(), offset, name)) {
        hash.add(QByteArrayView(block.data.get(), count));
        offset += count;
    }
    return hash.hex();
}

int openForReading(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        fail(path, errno);
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        const int error = S_ISDIR(status.st_mode) ? EISDIR : errno ? errno : EINVAL;
        ::close(fd);
        fail(path, error);
    }
    return fd;
}

void writeAll(int fd, const char *data, qsizetype size, const QString &path)
{
    if (const int injected = CopySteps::injectedFailure(Step::write, path))
        fail(path, injected);
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            fail(path, errno);
        }
        data += written;
        size -= written;
    }
}

// Starts writing `count` bytes of the copy from `offset` to the disk without waiting for them, so that
// the disk works while the copy goes on and the flush at the end waits only for the last of it. Only a
// hint: the flush reports every failure.
void startWriting(int copy, qint64 offset, qint64 count)
{
    ::sync_file_range(copy, off_t(offset), off_t(count), SYNC_FILE_RANGE_WRITE);
}

// Copies and digests in one pass over the source; returns the source's digest. Each block is handed to
// the disk before it is digested, so that the disk writes while the processor digests.
QString copyDigesting(int source, const QString &sourceName, int copy, const QString &copyName)
{
    Block block;
    Sha256 hash;
    qint64 offset = 0;
    while (const qsizetype count = readBlock(source, block.data.get(), offset, sourceName)) {
        writeAll(copy, block.data.get(), count, copyName);
        startWriting(copy, offset, count);
        hash.add(QByteArrayView(block.data.get(), count));
        offset += count;
    }
    return hash.hex();
}

// Copies inside the kernel where the file systems allow it, else through a buffer.
void copyPlain(int source, const QString &sourceName, int copy, const QString &copyName)
{
    loff_t in = 0;
    for (;;) {
        if (const int injected = CopySteps::injectedFailure(Step::write, copyName))
            fail(copyName, injected);
        const loff_t at = in;
        const ssize_t count = ::copy_file_range(source, &in, copy, nullptr, size_t(blockSize) * 8, 0);
        if (count == 0)
            return;
        if (count > 0) {
            startWriting(copy, at, count);
            continue;
        }
        if (errno == EINTR)
            continue;
        if (in == 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP))
            break;
        fail(errno == EBADF || errno == EIO ? sourceName : copyName, errno);
    }
    Block block;
    qint64 offset = 0;
    while (const qsizetype count = readBlock(source, block.data.get(), offset, sourceName)) {
        writeAll(copy, block.data.get(), count, copyName);
        startWriting(copy, offset, count);
        offset += count;
    }
}

void flush(int fd, const QString &name)
{
    while (::fsync(fd) != 0) {
        if (errno != EINTR)
            fail(name, errno);
    }
}

// What is at the target's name: nothing, a regular file (its size), or something else.
struct Existing {
    bool present = false;
    bool regular = false;
    qint64 size = -1;
};

Existing existing(int folder, const QString &target)
{
    struct stat status;
    if (::fstatat(folder, QFile::encodeName(FilePath::lastComponent(target)).constData(), &status,
            AT_SYMLINK_NOFOLLOW)
        != 0) {
        if (errno == ENOENT)
            return {};
        fail(target, errno);
    }
    return { true, S_ISREG(status.st_mode), qint64(status.st_size) };
}

[[noreturn]] void refuseExisting(const QString &target)
{
    throw CullError(QStringLiteral("导出位置已有其他内容：") + FilePath::lastComponent(target) + u'。');
}

// Removes the temporary file on every way out, unless it has been moved into place.
struct TemporaryFile {
    int folder;
    QString name;
    bool moved = false;
    ~TemporaryFile()
    {
        if (!moved)
            ::unlinkat(folder, QFile::encodeName(name).constData(), 0);
    }
};

} // namespace

QString sha256(const QString &file)
{
    const int fd = openForReading(file);
    const auto closing = qScopeGuard([fd] { ::close(fd); });
    return digestOf(fd, file);
}

QString copyVerified(
    const QString &source, const QString &target, qint64 expectedSize, bool allowExisting, bool verifyHashes)
{
    const int fd = openForReading(source);
    const auto closing = qScopeGuard([fd] { ::close(fd); });
    const QString folderPath = FilePath::folder(target);
    const int folder
        = ::open(QFile::encodeName(folderPath.isEmpty() ? QStringLiteral(".") : folderPath).constData(),
            O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        fail(target, errno);
    const auto closingFolder = qScopeGuard([folder] { ::close(folder); });
    return copyVerified(
        fd, FilePath::lastComponent(source), folder, target, expectedSize, allowExisting, verifyHashes);
}

QString copyVerified(int source, const QString &sourceName, int targetFolder, const QString &target,
    qint64 expectedSize, bool allowExisting, bool verifyHashes)
{
    const QString name = FilePath::lastComponent(target);
    const QString sizeText = QStringLiteral("size:") + QString::number(expectedSize);
    if (allowExisting) {
        const Existing found = existing(targetFolder, target);
        if (found.present) {
            if (!found.regular)
                refuseExisting(target);
            if (!verifyHashes) {
                if (found.size != expectedSize)
                    refuseExisting(target);
                return sizeText;
            }
            const QString digest = digestOf(source, sourceName);
            const int fd = ::openat(targetFolder, QFile::encodeName(name).constData(),
                O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
            if (fd < 0)
                fail(target, errno);
            const auto closing = qScopeGuard([fd] { ::close(fd); });
            if (digestOf(fd, target) != digest)
                refuseExisting(target);
            return digest;
        }
    }

    struct stat status;
    if (::fstat(source, &status) != 0)
        fail(sourceName, errno);
    TemporaryFile temporary { targetFolder, TemporaryFiles::folderName() };
    const QString temporaryShown = FilePath::folder(target).isEmpty()
        ? temporary.name
        : FilePath::folder(target) + u'/' + temporary.name;
    const int copy = ::openat(targetFolder, QFile::encodeName(temporary.name).constData(),
        O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (copy < 0)
        fail(target, errno);
    const auto closing = qScopeGuard([copy] { ::close(copy); });

    QString result = sizeText;
    if (verifyHashes)
        result = copyDigesting(source, sourceName, copy, target);
    else
        copyPlain(source, sourceName, copy, target);
    const timespec times[2] = { status.st_atim, status.st_mtim };
    if (::futimens(copy, times) != 0)
        fail(target, errno);
    flush(copy, target);
    CopySteps::injectedFailure(Step::check, temporaryShown);

    if (verifyHashes) {
        // Dropped from the cache and then asked for whole, so that the check reads what reached the
        // disk and the disk delivers it in one request while the first blocks are digested.
        ::posix_fadvise(copy, 0, 0, POSIX_FADV_DONTNEED);
        ::posix_fadvise(copy, 0, 0, POSIX_FADV_WILLNEED);
        if (digestOf(copy, target) != result)
            throw CullError(QStringLiteral("复制校验失败：") + FilePath::lastComponent(sourceName) + u'。');
    } else {
        struct stat copied;
        if (::fstat(copy, &copied) != 0)
            fail(target, errno);
        if (qint64(copied.st_size) != expectedSize)
            throw CullError(
                QStringLiteral("复制字节数校验失败：") + FilePath::lastComponent(sourceName) + u'。');
    }

    if (const int injected = CopySteps::injectedFailure(Step::move, temporaryShown))
        fail(target, injected);
    moveWithoutReplacing(targetFolder, temporary.name, targetFolder, name);
    temporary.moved = true;
    syncRetrying(targetFolder);
    return result;
}

} // namespace Delivery
