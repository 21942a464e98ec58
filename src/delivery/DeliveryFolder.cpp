/*
 * Wraps one open folder descriptor and works on names relative to it, so exchanging a folder on
 * the path after it was opened does not redirect the work. openExisting or create gives the first
 * folder, and subfolder walks down from it, handing out objects that own a descriptor of their
 * own. The stored path serves for error messages and for naming subfolders. A failed write throws,
 * while removeLeftovers passes over what it cannot open.
 */
#include "delivery/DeliveryFolder.h"

#include "model/CullError.h"
#include "model/FileDescriptor.h"
#include "model/FilePath.h"
#include "model/FileSystemError.h"
#include "model/FolderEntries.h"
#include "model/TemporaryFiles.h"

#include <QFile>

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Delivery {

namespace {

constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

QByteArray native(const QString &name)
{
    return QFile::encodeName(name);
}

[[noreturn]] void fail(const QString &path, int error)
{
    throw FileSystemError(FilePath::lastComponent(path), error);
}

[[noreturn]] void notAFolderError(const QString &relative)
{
    throw CullError(QStringLiteral("交付文件夹中的“%1”不是文件夹（可能是链接），未写入。").arg(relative));
}

} // namespace

DeliveryFolder::DeliveryFolder(int fd, QString path)
    : m_fd(fd)
    , m_path(std::move(path))
{
}

// The source is left with -1, which its destructor skips, so the descriptor is closed once.
DeliveryFolder::DeliveryFolder(DeliveryFolder &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
    , m_path(std::move(other.m_path))
{
}

DeliveryFolder &DeliveryFolder::operator=(DeliveryFolder &&other) noexcept
{
    // The old descriptor passes to the other object, whose destructor closes it.
    std::swap(m_fd, other.m_fd);
    std::swap(m_path, other.m_path);
    return *this;
}

DeliveryFolder::~DeliveryFolder()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

DeliveryFolder DeliveryFolder::openExisting(const QString &path)
{
    const int fd = ::open(native(path).constData(), folderFlags);
    if (fd < 0) {
        if (notAFolder(errno))
            throw CullError(QStringLiteral("请先恢复上次导出的文件夹，再重试。"));
        fail(path, errno);
    }
    return DeliveryFolder(fd, path);
}

DeliveryFolder DeliveryFolder::create(const QString &path)
{
    if (::mkdir(native(path).constData(), 0777) != 0)
        fail(path, errno);
    // If a link has taken the name since mkdir, O_NOFOLLOW makes this fail instead of opening the
    // link's target.
    const int fd = ::open(native(path).constData(), folderFlags);
    if (fd < 0)
        fail(path, errno);
    return DeliveryFolder(fd, path);
}

DeliveryFolder DeliveryFolder::subfolder(const QString &relative) const
{
    // The walk gives up each descriptor once it has passed it, so it starts from a duplicate and
    // this folder's own stays open. With an empty path the duplicate itself becomes the result.
    int fd = ::dup(m_fd);
    if (fd < 0)
        fail(m_path, errno);
    QString reached;
    for (const QString &name : relative.split(u'/', Qt::SkipEmptyParts)) {
        const FileDescriptor parent(fd);
        // For "a/b" this is "a" and then "a/b", so an error names the level that failed and not
        // the whole request.
        reached += (reached.isEmpty() ? QString() : QStringLiteral("/")) + name;
        const QString path = m_path + u'/' + reached;
        fd = makeFolderAt(parent.get(), name);
        if (fd < 0) {
            if (notAFolder(errno))
                notAFolderError(reached);
            fail(path, errno);
        }
    }
    return DeliveryFolder(fd, relative.isEmpty() ? m_path : m_path + u'/' + relative);
}

QString DeliveryFolder::reach(const QString &name) const
{
    // Valid in this process only, and only while this object keeps its descriptor open.
    const QString folder = QStringLiteral("/proc/self/fd/") + QString::number(m_fd);
    return name.isEmpty() ? folder : folder + u'/' + name;
}

bool DeliveryFolder::contains(const QString &name) const
{
    struct stat status;
    return ::fstatat(m_fd, native(name).constData(), &status, AT_SYMLINK_NOFOLLOW) == 0;
}

void DeliveryFolder::writeFile(const QString &name, const QByteArray &data) const
{
    const QString path = m_path + u'/' + name;
    struct stat status;
    // The rename below would replace a link silently, so one already present is reported here. A
    // failed lookup, as for a new name, lets the write go on.
    if (::fstatat(m_fd, native(name).constData(), &status, AT_SYMLINK_NOFOLLOW) == 0
        && S_ISLNK(status.st_mode))
        throw CullError(name + QStringLiteral("：交付文件夹中的这个名称是一个链接，未写入。"));
    // It lies in the target's own folder because a rename cannot cross file systems.
    const QByteArray temporary = native(TemporaryFiles::folderName());
    FileDescriptor file(
        ::openat(m_fd, temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (file.get() < 0)
        fail(path, errno);
    int error = 0;
    if (!writeAll(file.get(), data) || syncRetrying(file.get()) != 0)
        error = errno;
    // Closing can still report a write error, which must stop the rename. An earlier error is
    // kept, as it is the cause to report.
    if (!file.close() && !error)
        error = errno;
    // A rename replaces the name itself: a link put there meanwhile is replaced, never followed.
    if (!error && ::renameat(m_fd, temporary.constData(), m_fd, native(name).constData()) != 0)
        error = errno;
    if (error) {
        ::unlinkat(m_fd, temporary.constData(), 0);
        fail(path, error);
    }
    syncRetrying(m_fd);
}

void DeliveryFolder::removeLeftovers(const timespec &before) const
{
    const std::optional<QStringList> names = folderEntries(m_fd);
    if (!names)
        return;
    for (const QString &name : *names) {
        if (TemporaryFiles::removeIfLeftover(m_fd, name, TemporaryFiles::Pattern::folder, before))
            continue;
        // Plain files and links fail to open with these flags, so the descent enters real folders
        // only.
        const int fd = ::openat(m_fd, native(name).constData(), folderFlags);
        if (fd >= 0)
            DeliveryFolder(fd, m_path + u'/' + name).removeLeftovers(before);
    }
}

} // namespace Delivery
