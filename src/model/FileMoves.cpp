/*
 * Moves a file to a free name by up to three methods, tried in order: a rename that refuses a
 * taken name, a hard link followed by removal of the old name, and, for folders, a check followed
 * by a plain rename. The overload with two paths uses the one with folder descriptors. Failed
 * moves throw, whereas a failed folder sync is passed over.
 */
#include "model/FileMoves.h"

#include "model/FilePath.h"
#include "model/FileSystemError.h"
#include "model/TemporaryFiles.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void fail(const QString &path, int error)
{
    throw FileSystemError(FilePath::lastComponent(path), error);
}

} // namespace

QString temporaryPath(const QString &target)
{
    // The temporary file shares the target's folder because neither a rename nor a hard link can
    // cross file systems.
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
    const QByteArray source = QFile::encodeName(from), target = QFile::encodeName(to);
    if (::renameat2(fromFolder, source.constData(), toFolder, target.constData(), RENAME_NOREPLACE) == 0)
        return;
    // These three errors are taken to mean that the flag isn't supported. Any other, such as
    // EEXIST for a taken name, is final.
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        fail(to, errno);
    // A file system without the no-replace rename: a second link fails on a taken name, as the rename
    // would. Folders can't be linked; for them the name is checked just before a plain rename.
    if (::linkat(fromFolder, source.constData(), toFolder, target.constData(), 0) == 0) {
        ::unlinkat(fromFolder, source.constData(), 0);
        return;
    }
    struct stat status;
    // Linking a folder gives EPERM, but so can a file on a file system without hard links, hence
    // the look at the source's type. A taken name gives EEXIST and stops here.
    if (errno != EPERM || ::fstatat(fromFolder, source.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0
        || !S_ISDIR(status.st_mode))
        fail(to, errno);
    // Success means that the name is taken. Links aren't followed, so a dangling one counts as
    // taken too.
    if (::fstatat(toFolder, target.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0)
        fail(to, EEXIST);
    if (::renameat(fromFolder, source.constData(), toFolder, target.constData()) != 0)
        fail(to, errno);
}

// Syncing a file alone doesn't ensure that its entry in the folder reaches the disk, so the folder
// is synced through a descriptor of its own.
void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}
