/*
 * Matches an original to its XMP sidecar by grouping the names in its folder under a normalised
 * stem. A lookup lists the folder on first use, takes the group for the original's stem and
 * accepts it only if the pairing is unambiguous. Names come from the cached listing, but size and
 * date are read from the disk at each successful match.
 */
#include "delivery/XMPIndex.h"

#include "imaging/RawPhotos.h"
#include "model/CullError.h"
#include "model/FilePath.h"
#include "model/FileSystemError.h"
#include "model/FolderEntries.h"
#include "model/StoredDate.h"

#include <QDir>
#include <QFile>

#include <cerrno>

#include <sys/stat.h>

namespace Delivery {

namespace {

// Listing and lookup must build keys the same way. Composition makes an accented letter stored as
// one or as two code points give the same key.
QString stemKey(const QString &name)
{
    return FilePath::stem(name).normalized(QString::NormalizationForm_C).toLower();
}

bool isSidecar(const QString &name)
{
    return FilePath::extension(name).toLower() == QStringLiteral("xmp");
}

// Files of other kinds stay out of the groups, so they can't make a match ambiguous.
bool isCandidate(const QString &name)
{
    return isSidecar(name) || RawPhotos::extensions().contains(FilePath::extension(name).toLower());
}

} // namespace

QStringList listFolder(const QString &folder)
{
    std::optional<QStringList> names = folderEntries(folder);
    if (!names)
        throw FileSystemError(FilePath::lastComponent(folder), errno);
    return std::move(*names);
}

XMPIndex::XMPIndex(Listing listing)
    : m_listing(std::move(listing))
{
}

// The reference points into m_folders and may not survive a later insertion, so use it before
// listing another folder. A listing that throws stores nothing, and the next call tries again.
const XMPIndex::Groups &XMPIndex::groups(const QString &folder)
{
    auto found = m_folders.constFind(folder);
    if (found != m_folders.constEnd())
        return *found;
    Groups groups;
    for (const QString &name : m_listing(folder)) {
        if (isCandidate(name))
            groups[stemKey(name)].append(name);
    }
    return *m_folders.insert(folder, groups);
}

QString XMPIndex::folderOf(const OriginalFile &original, const QUrl &root)
{
    return FilePath::folder(QDir(root.toLocalFile()).filePath(original.path));
}

void XMPIndex::listFolderOf(const OriginalFile &original, const QUrl &root)
{
    groups(folderOf(original, root));
}

std::optional<OriginalFile> XMPIndex::sidecar(const OriginalFile &original, const QUrl &root, bool allowJPEG)
{
    const QString folder = folderOf(original, root);
    const QStringList candidates = groups(folder).value(stemKey(original.path));
    QStringList sidecars;
    for (const QString &name : candidates) {
        if (isSidecar(name))
            sidecars.append(name);
    }
    if (sidecars.isEmpty())
        return std::nullopt;
    // With exactly one sidecar, two candidates mean one RAW beside it; three mean a second RAW and
    // are refused.
    if (sidecars.size() != 1 || !(candidates.size() == 2 || (allowJPEG && candidates.size() == 1)))
        throw CullError(QStringLiteral("无法唯一匹配 RAW 与 XMP：") + original.path
            + QStringLiteral("。请检查同名文件或取消复制 XMP。"));

    const QString name = sidecars.first();
    const QString relativeFolder = FilePath::folder(original.path);
    const QString path = relativeFolder.isEmpty() ? name : relativeFolder + u'/' + name;
    struct stat status;
    // A sidecar deleted since the folder was listed fails here, as the cached names still include
    // it.
    if (::lstat(QFile::encodeName(folder + u'/' + name).constData(), &status) != 0)
        throw FileSystemError(path, errno);
    if (!S_ISREG(status.st_mode))
        throw CullError(QStringLiteral("XMP 不是可复制的普通文件：") + name + u'。');
    return OriginalFile { path, qint64(status.st_size), StoredDate::fromFileTime(status.st_mtim) };
}

} // namespace Delivery
