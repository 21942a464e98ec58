#pragma once

#include <QByteArrayView>
#include <QString>

// The small POSIX steps that every careful file writer of the program repeats: an open descriptor
// closed at the end of its scope, a write of every byte, a flush to the disk. Failures come back as the
// system reports them (false or -1 with errno set); each caller words its own error.
//
// Thread contract: a descriptor belongs to the thread that opened it; the functions share nothing.

// An open descriptor (or -1), closed when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd)
        : m_fd(fd)
    {
    }
    ~FileDescriptor();
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;

    int get() const { return m_fd; }
    // Closes now; false (errno set) when the system reports a failure, such as a late write error.
    bool close();

private:
    int m_fd;
};

// Writes all of `data` at the descriptor's offset, through short writes and interruptions.
bool writeAll(int fd, QByteArrayView data);

// fsync, repeated while interrupted.
int syncRetrying(int fd);

// Makes the folder `name` (one path component) inside the folder open as `parent` when it is missing,
// and opens it, never through a link: the descriptor (the caller closes it), or -1 with errno set. A
// link or anything else that is not a folder at the name fails with ELOOP or ENOTDIR (`notAFolder`), and
// so do "." and "..", which would lead to the parent or beyond it. The folders of a delivery and of a
// publish run are made this way, one level at a time, from the folder their writer chose.
int makeFolderAt(int parent, const QString &name);
// Whether an errno of `makeFolderAt` says that something other than a folder is at the name.
bool notAFolder(int error);
