/*
 * Wraps the system calls for whole files and folders and turns failures into errors naming the
 * path the caller gave, while exists and remove only answer true or false. writeDurably chains
 * replace and syncFolder: the bytes go into a new file, which is flushed, closed and renamed, and
 * then the folder is flushed. That order matters, because a rename that reached the disk ahead of
 * its data could leave the target name on incomplete content after a power loss.
 */
#include "library/LibraryFiles.h"

#include "library/LibrarySteps.h"
#include "model/CullError.h"
#include "model/FileDescriptor.h"
#include "model/SystemError.h"
#include "model/TemporaryFiles.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using LibrarySteps::Step;

namespace {

[[noreturn]] void fail(const QString &path, int error)
{
    throw CullError(systemErrorSentence(path, error));
}

// Makes the system call of a step, or fails it with the error the step hook injects: either way the
// result is the call's own, -1 with errno set on a failure, so that the same checks see both.
template <class Call> int attempt(Step step, const QString &path, Call call)
{
    if (const int injected = LibrarySteps::injectedFailure(step, path)) {
        errno = injected;
        return -1;
    }
    return call();
}

[[noreturn]] void tooLarge(const QString &path)
{
    throw CullError(path + QStringLiteral("：文件大于 1 GB，不是项目库的文件，未读取。"));
}

std::filesystem::path nativePath(const QString &path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

int openFile(const QByteArray &name, int flags, mode_t mode = 0)
{
    return ::open(name.constData(), flags, mode);
}

} // namespace

void LibraryFiles::createFolders(const QString &path)
{
    std::error_code error;
    // The injected value goes into the generic category, which holds errno values, so the check
    // below treats it like a failure of create_directories itself.
    if (const int injected = LibrarySteps::injectedFailure(Step::createFolder, path))
        error = std::error_code(injected, std::generic_category());
    else
        std::filesystem::create_directories(nativePath(path), error);
    if (error)
        throw CullError(systemErrorSentence(path, error));
}

bool LibraryFiles::exists(const QString &path)
{
    struct stat status;
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

QByteArray LibraryFiles::read(const QString &path)
{
    const FileDescriptor file(
        attempt(Step::read, path, [&] { return openFile(QFile::encodeName(path), O_RDONLY | O_CLOEXEC); }));
    if (file.get() < 0)
        fail(path, errno);
    struct stat status;
    if (::fstat(file.get(), &status) != 0)
        fail(path, errno);
    // A folder can be opened read-only without an error, so it is turned away here, before its
    // size is taken for that of a file.
    if (S_ISDIR(status.st_mode))
        fail(path, EISDIR);
    if (qint64(status.st_size) > largestDocument)
        tooLarge(path);
    QByteArray data;
    // The size only sets the first allocation. The loop reads until the end of the file, so the
    // result holds what was really read even if the file grew or shrank meanwhile.
    data.reserve(qsizetype(status.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t count = ::read(file.get(), buffer, sizeof buffer);
        if (count == 0)
            return data;
        if (count < 0) {
            if (errno == EINTR)
                continue;
            fail(path, errno);
        }
        data.append(buffer, qsizetype(count));
        if (data.size() > largestDocument)
            tooLarge(path); // grown since its size was read
    }
}

void LibraryFiles::replace(const QString &path, const QByteArray &data)
{
    // A fresh name each time, so that two writers never share a temporary file.
    const QString temporary = TemporaryFiles::besideName(path);
    const QByteArray temporaryName = QFile::encodeName(temporary);
    // Opened ahead of the try block: O_EXCL fails when the name is already taken, and the unlink
    // below must not remove a file this call did not create. The process's umask narrows mode
    // 0666, so a umask of 022 gives 0644.
    FileDescriptor file(attempt(Step::write, path,
        [&] { return openFile(temporaryName, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666); }));
    if (file.get() < 0)
        fail(path, errno);
    try {
        if (!writeAll(file.get(), data))
            fail(path, errno);
        if (attempt(Step::sync, path, [&] { return syncRetrying(file.get()); }) != 0)
            fail(path, errno);
        // Closed by hand before the rename, because close can still report a delayed write error
        // and the target must not be replaced after one.
        if (!file.close())
            fail(path, errno);
        const QByteArray targetName = QFile::encodeName(path);
        if (attempt(Step::rename, path,
                [&] { return ::rename(temporaryName.constData(), targetName.constData()); })
            != 0)
            fail(path, errno);
    } catch (...) {
        ::unlink(temporaryName.constData());
        // The error's sentence was built before the unlink, so whatever unlink does to errno
        // cannot change the reason reported.
        throw;
    }
}

void LibraryFiles::syncFolder(const QString &path)
{
    const FileDescriptor folder(openFile(QFile::encodeName(path), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0)
        fail(path, errno);
    if (attempt(Step::syncFolder, path, [&] { return syncRetrying(folder.get()); }) != 0)
        fail(path, errno);
}

void LibraryFiles::writeDurably(const QString &path, const QByteArray &data)
{
    replace(path, data);
    syncFolder(QFileInfo(path).path());
}

bool LibraryFiles::remove(const QString &path)
{
    if (LibrarySteps::injectedFailure(Step::remove, path))
        return false;
    // For a missing path remove_all returns 0 without setting an error, so the count is tested as
    // well as the error code.
    std::error_code error;
    // remove_all looks at links themselves (symlink_status): a link is unlinked, its target untouched.
    return std::filesystem::remove_all(nativePath(path), error) > 0 && !error;
}
