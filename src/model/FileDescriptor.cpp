/*
 * Performs low-level file steps on raw descriptors and leaves errno for the caller. Writing and
 * syncing start again after a signal, and making a folder accepts one that already exists.
 */
#include "model/FileDescriptor.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FileDescriptor::~FileDescriptor()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

// The member becomes -1 before the system call, so the destructor can't close the same number
// again after the system has given it to another file.
bool FileDescriptor::close()
{
    const int fd = m_fd;
    m_fd = -1;
    return ::close(fd) == 0;
}

bool writeAll(int fd, QByteArrayView data)
{
    const char *next = data.data();
    qsizetype left = data.size();
    // Each pass moves on by what the system took: if 60 of 100 bytes were written, the next call
    // offers the last 40. Empty data succeeds without a call.
    while (left > 0) {
        const ssize_t written = ::write(fd, next, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        next += written;
        left -= written;
    }
    return true;
}

int syncRetrying(int fd)
{
    int result;
    do
        result = ::fsync(fd);
    while (result != 0 && errno == EINTR);
    return result;
}

int makeFolderAt(int parent, const QString &name)
{
    // Both names exist in every folder, so the open below would succeed on them.
    if (name == QStringLiteral(".") || name == QStringLiteral("..")) {
        errno = ENOTDIR;
        return -1;
    }
    const QByteArray native = QFile::encodeName(name);
    // EEXIST isn't final, because the open then decides whether the existing name is a folder.
    if (::mkdirat(parent, native.constData(), 0777) != 0 && errno != EEXIST)
        return -1;
    return ::openat(parent, native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

bool notAFolder(int error)
{
    return error == ELOOP || error == ENOTDIR;
}
