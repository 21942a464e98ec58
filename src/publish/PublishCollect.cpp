/*
 * Gathers the publishable pictures under a local folder, including its subfolders. collect starts
 * the recursive walk, which appends matches to one shared list, and then sorts that list as a
 * whole.
 */
#include "model/FilePath.h"
#include "model/NaturalOrder.h"
#include "publish/PublishPipeline.h"

#include <QFile>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>

namespace PublishPipeline {

namespace {

namespace fs = std::filesystem;

// Walks one folder; what can't be read is skipped.
void walk(const fs::path &folder, QList<PublishSource> &found)
{
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    // A folder that can't be opened, or an error while advancing, ends this folder's loop only;
    // what was already found stays.
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        const fs::path &path = entries->path();
        const QString name = QFile::decodeName(path.filename().c_str());
        // This comes before the directory test, so a dot folder is skipped with everything in it.
        if (name.startsWith(u'.'))
            continue;
        // lstat describes a link itself rather than its target, so a link to a parent folder can't
        // cause endless recursion.
        struct stat status;
        if (::lstat(path.c_str(), &status) != 0)
            continue;
        if (S_ISDIR(status.st_mode)) {
            walk(path, found);
        } else if (S_ISREG(status.st_mode)
            && supportedExtensions().contains(FilePath::extension(name).toLower())) {
            found.append(PublishSource { QFile::decodeName(path.c_str()), {} });
        }
        // Symbolic links are neither listed nor followed.
    }
}

} // namespace

const QSet<QString> &supportedExtensions()
{
    static const QSet<QString> extensions
        = { QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("heic"),
              QStringLiteral("heif"), QStringLiteral("tif"), QStringLiteral("tiff"), QStringLiteral("webp") };
    return extensions;
}

QList<PublishSource> collect(const QUrl &from)
{
    QList<PublishSource> found;
    if (!from.isLocalFile())
        return found;
    walk(fs::path(QFile::encodeName(from.toLocalFile()).toStdString()), found);
    // Directory iteration has no defined order, so sorting makes the result predictable.
    std::stable_sort(found.begin(), found.end(),
        [](const PublishSource &a, const PublishSource &b) { return naturalLess(a.path, b.path); });
    return found;
}

} // namespace PublishPipeline
