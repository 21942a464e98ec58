#include "delivery/DeliveryFiles.h"

#include "model/FileMoves.h"
#include "model/FilePath.h"
#include "model/FileSystemError.h"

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
