/*
 * Opens a picture once, checks what the descriptor itself refers to, and from then on serves bytes
 * by offset from that descriptor. `open` fills in the descriptor that `read` and `procPath`
 * dereference without a test, so they need a PictureFile that came from it. A PictureDevice keeps
 * its own copy of the PictureFile, so it can outlive the one that made it.
 */
#include "imaging/PictureFile.h"

#include "model/FileDescriptor.h"
#include "model/FileNameEncoding.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file read from the device's own position, as a QBuffer reads its bytes.
class PictureDevice : public QIODevice {
public:
    explicit PictureDevice(const PictureFile &file)
        : m_file(file)
    {
        // Unbuffered, so that pos() is the offset of the next byte to fetch when `readData` hands
        // it on.
        QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_file.size(); }

protected:
    qint64 readData(char *data, qint64 length) override { return m_file.read(pos(), data, length); }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    PictureFile m_file;
};

} // namespace

std::optional<PictureFile> PictureFile::open(const QString &path)
{
    // A name that is not valid UTF-8 can't be reached by its text, which may even name another file.
    if (FileNameEncoding::undecodable(path))
        return std::nullopt;
    auto descriptor = std::make_shared<FileDescriptor>(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    struct stat status;
    if (descriptor->get() < 0 || ::fstat(descriptor->get(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    PictureFile file;
    file.m_path = path;
    file.m_descriptor = std::move(descriptor);
    file.m_size = qint64(status.st_size);
    return file;
}

qint64 PictureFile::read(qint64 offset, char *data, qint64 length) const
{
    qint64 total = 0;
    while (total < length) {
        // A short read is continued: if 60 of 100 bytes arrive, the next call asks for 40 at
        // `offset` + 60.
        const ssize_t got
            = ::pread(m_descriptor->get(), data + total, size_t(length - total), off_t(offset + total));
        if (got < 0 && errno == EINTR)
            continue;
        // Bytes already read win over a later error.
        if (got < 0)
            return total > 0 ? total : -1;
        if (got == 0)
            break;
        total += got;
    }
    return total;
}

std::unique_ptr<QIODevice> PictureFile::device() const
{
    return std::make_unique<PictureDevice>(*this);
}

QString PictureFile::procPath() const
{
    return QStringLiteral("/proc/self/fd/%1").arg(m_descriptor->get());
}
