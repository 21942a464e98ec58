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
    moveWithoutReplacing(AT_FDCWD, from, AT_FDCWD, to);
}

void moveWithoutReplacing(int fromFolder, const QString &from, int toFolder, const QString &to)
{
    const QByteArray source = native(from), target = native(to);
    if (::renameat2(fromFolder, source.constData(), toFolder, target.constData(), RENAME_NOREPLACE) == 0)
        return;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        fail(to, errno);
    // A file system without the no-replace rename: a second link fails on a taken name, as the rename
    // would. Folders can't be linked; for them the name is checked just before a plain rename.
    if (::linkat(fromFolder, source.constData(), toFolder, target.constData(), 0) == 0) {
        ::unlinkat(fromFolder, source.constData(), 0);
        return;
    }
    struct stat status;
    if (errno != EPERM || ::fstatat(fromFolder, source.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0
        || !S_ISDIR(status.st_mode))
        fail(to, errno);
    if (::fstatat(toFolder, target.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0)
        fail(to, EEXIST);
    if (::renameat(fromFolder, source.constData(), toFolder, target.constData()) != 0)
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

void removeAll(const QString &path)
{
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(native(path).toStdString()), ignored);
}

} // namespace Delivery
