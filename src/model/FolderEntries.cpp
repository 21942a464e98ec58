/*
 * Lists a folder through a directory stream, opened by path or from a descriptor. Both overloads
 * hand the stream to `read`, which owns and closes it and turns a null one into an empty result.
 */
#include "model/FolderEntries.h"

#include <QFile>

#include <cerrno>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

std::optional<QStringList> read(DIR *opened)
{
    if (!opened)
        return std::nullopt;
    const std::unique_ptr<DIR, int (*)(DIR *)> directory(opened, ::closedir);
    QStringList names;
    for (;;) {
        // A null from `readdir` means either the end or an error, and only an error sets errno. It
        // is cleared before each call because the work on the previous name may have changed it.
        errno = 0;
        const dirent *entry = ::readdir(directory.get());
        if (!entry)
            break;
        const QString name = QFile::decodeName(entry->d_name);
        if (name != QStringLiteral(".") && name != QStringLiteral(".."))
            names.append(name);
    }
    // An error part-way drops the names gathered so far, so a caller doesn't take a partial list
    // for a whole one.
    if (errno != 0)
        return std::nullopt;
    return names;
}

} // namespace

std::optional<QStringList> folderEntries(const QString &folder)
{
    return read(::opendir(QFile::encodeName(folder).constData()));
}

std::optional<QStringList> folderEntries(int folder)
{
    // A descriptor of its own, opened on the folder afresh: the listing neither moves nor closes the
    // caller's.
    const int own = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (own < 0)
        return std::nullopt;
    DIR *directory = ::fdopendir(own);
    // After success the stream owns `own`, so it is closed by hand only here. The close may change
    // errno, which is why the reason is saved and put back.
    if (!directory) {
        const int error = errno;
        ::close(own);
        errno = error;
    }
    return read(directory);
}
