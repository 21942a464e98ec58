#pragma once

#include <QIODevice>
#include <QString>

#include <memory>
#include <optional>

class FileDescriptor;

// A picture file opened the one way the program opens a picture to read it: read-only and without
// waiting (a FIFO or a device opens at once instead of blocking), never through a symbolic link, and
// kept only when the opened descriptor is a regular file. Everything is then read through that
// descriptor, never by name again, so what was checked is what is read.
//
// A value type: copies share the descriptor, which the last copy closes. Reads are positioned (pread),
// so copies and devices may be used from several threads at once.
class PictureFile {
public:
    // Nothing when the path can't be opened, is a link, or is no regular file (a folder, FIFO, device),
    // and when it stands for a name on disk that is not valid UTF-8 (model/FileNameEncoding.h).
    static std::optional<PictureFile> open(const QString &path);

    const QString &path() const { return m_path; }
    // The size the file had when it was opened.
    qint64 size() const { return m_size; }
    // Up to `length` bytes at `offset` into `data`: fewer at the end of the file, -1 on a read error.
    qint64 read(qint64 offset, char *data, qint64 length) const;
    // An open, read-only, random-access device on the file, with a position of its own; one thread's.
    std::unique_ptr<QIODevice> device() const;
    // The descriptor's entry under /proc/self/fd, for a library that opens files by name only: opening
    // it opens this very file, whatever its name leads to by now. Valid while this file is open.
    QString procPath() const;

private:
    QString m_path;
    std::shared_ptr<const FileDescriptor> m_descriptor;
    qint64 m_size = 0;
};
