/*
 * Reads a whole file in blocks, turning a system error into a FileSystemError, and removes trees
 * with failures dropped.
 */
#include "delivery/DeliveryFiles.h"

#include "model/FilePath.h"
#include "model/FileSystemError.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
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
            // Saved first because close may change errno. A read interrupted by a signal does not
            // get here: it is simply repeated.
            const int error = errno;
            ::close(fd);
            fail(path, error);
        }
    }
}

void removeAll(const QString &path)
{
    // The overload with an error code reports failures through it instead of throwing them.
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(native(path).toStdString()), ignored);
}

} // namespace Delivery
