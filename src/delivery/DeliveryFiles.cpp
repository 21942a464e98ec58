#include "delivery/DeliveryFiles.h"

#include "model/FilePath.h"
#include "model/FileSystemError.h"
#include "model/TemporaryFiles.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace Delivery {

namespace {

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

[[noreturn]] void fail(const QString &path, int error)
{
    throw FileSystemError(FilePath::lastComponent(path), error);
}

} // namespace

QString temporaryPath(const QString &target)
{
    const QString folder = FilePath::folder(target);
    const QString name = TemporaryFiles::folderName();
    return folder.isEmpty() ? name : folder + u'/' + name;
}

void moveWithoutReplacing(const QString &from, const QString &to)
{
    const QByteArray source = native(from), target = native(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        fail(to, errno);
    // A file system without the no-replace rename: a second link fails on a taken name, as the rename
    // would. Folders can't be linked; for them the name is checked just before a plain rename.
    if (::link(source.constData(), target.constData()) == 0) {
        ::unlink(source.constData());
        return;
    }
    struct stat status;
    if (errno != EPERM || ::lstat(source.constData(), &status) != 0 || !S_ISDIR(status.st_mode))
        fail(to, errno);
    if (::lstat(target.constData(), &status) == 0)
        fail(to, EEXIST);
    if (::rename(source.constData(), target.constData()) != 0)
        fail(to, errno);
}

void syncFolder(const QString &folder)
{
    const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

void writeAtomically(const QString &path, const QByteArray &data)
{
    const QString temporary = temporaryPath(path);
    const QByteArray name = native(temporary);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        fail(path, errno);
    int error = 0;
    for (qsizetype done = 0; done < data.size() && !error;) {
        const ssize_t written = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (written >= 0)
            done += written;
        else if (errno != EINTR)
            error = errno;
    }
    if (!error && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && !error)
        error = errno;
    if (!error && ::rename(name.constData(), native(path).constData()) != 0)
        error = errno;
    if (error) {
        ::unlink(name.constData());
        fail(path, error);
    }
    syncFolder(FilePath::folder(path));
}

QByteArray readFile(const QString &path)
{
    const int fd = ::open(native(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        fail(path, errno);
    QByteArray data;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count > 0) {
            data.append(buffer, count);
        } else if (count == 0) {
            ::close(fd);
            return data;
        } else if (errno != EINTR) {
            const int error = errno;
            ::close(fd);
            fail(path, error);
        }
    }
}

bool pathExists(const QString &path)
{
    struct stat status;
    return ::lstat(native(path).constData(), &status) == 0;
}

void createFolders(const QString &path)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(native(path).toStdString()), error);
    if (error)
        throw FileSystemError(FilePath::lastComponent(path), error);
}

void removeAll(const QString &path)
{
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(native(path).toStdString()), ignored);
}

} // namespace Delivery
