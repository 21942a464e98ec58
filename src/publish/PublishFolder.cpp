#include "publish/PublishFolder.h"

#include "model/FileDescriptor.h"
#include "model/FolderEntries.h"
#include "model/SystemError.h"
#include "model/TemporaryFiles.h"

#include <QFile>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>

PublishFolder::PublishFolder(QString path, int fd, int error, QString notAFolder)
    : m_path(std::move(path))
    , m_fd(fd >= 0 ? std::make_shared<const FileDescriptor>(fd) : nullptr)
    , m_error(error)
    , m_notAFolder(std::move(notAFolder))
{
}

PublishFolder PublishFolder::root(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    // Why it could not be made tells more than the open that follows: a parent without write permission
    // would show as a missing folder.
    std::error_code made;
    std::filesystem::create_directories(native.toStdString(), made);
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return PublishFolder(path, fd, fd >= 0 ? 0 : made ? made.value() : errno, {});
}

PublishFolder PublishFolder::subfolder(const QString &name) const
{
    const QString path = (m_path.endsWith(u'/') ? m_path : m_path + u'/') + name;
    if (!m_fd)
        return PublishFolder(path, -1, m_error, m_notAFolder);
    const int fd = makeFolderAt(m_fd->get(), name);
    const int error = fd < 0 ? errno : 0;
    return PublishFolder(path, fd, error, fd < 0 && notAFolder(error) ? name : QString());
}

int PublishFolder::descriptor() const
{
    return m_fd ? m_fd->get() : -1;
}

bool PublishFolder::contains(const QString &name) const
{
    struct stat status;
    return m_fd
        && ::fstatat(m_fd->get(), QFile::encodeName(name).constData(), &status, AT_SYMLINK_NOFOLLOW) == 0;
}

qint64 PublishFolder::fileSize(const QString &name) const
{
    struct stat status;
    return m_fd
            && ::fstatat(m_fd->get(), QFile::encodeName(name).constData(), &status, AT_SYMLINK_NOFOLLOW) == 0
        ? qint64(status.st_size)
        : 0;
}

PublishError PublishFolder::writeFailure(const QString &fileName) const
{
    if (!m_notAFolder.isEmpty()) {
        return PublishError(PublishError::Kind::writeFailed,
            fileName + QStringLiteral("：“") + m_notAFolder
                + QStringLiteral("”不是文件夹（可能是链接），未写入。"));
    }
    return PublishError(PublishError::Kind::writeFailed, systemErrorSentence(fileName, m_error));
}

void PublishFolder::removeLeftovers(const timespec &before) const
{
    if (!m_fd)
        return;
    for (const QString &name : folderEntries(m_fd->get()).value_or(QStringList()))
        TemporaryFiles::removeIfLeftover(m_fd->get(), name, TemporaryFiles::Pattern::folder, before);
}
