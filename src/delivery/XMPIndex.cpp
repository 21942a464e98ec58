#include "delivery/XMPIndex.h"

#include "imaging/RawPhotos.h"
#include "model/CullError.h"
#include "model/FilePath.h"
#include "model/FileSystemError.h"
#include "model/StoredDate.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <memory>

#include <dirent.h>
#include <sys/stat.h>

namespace Delivery {

namespace {

QString stemKey(const QString &name)
{
    return FilePath::stem(name).normalized(QString::NormalizationForm_C).toLower();
}

bool isSidecar(const QString &name)
{
    return FilePath::extension(name).toLower() == QStringLiteral("xmp");
}

bool isCandidate(const QString &name)
{
    return isSidecar(name) || RawPhotos::extensions().contains(FilePath::extension(name).toLower());
}

} // namespace

QStringList listFolder(const QString &folder)
{
    const std::unique_ptr<DIR, int (*)(DIR *)> directory(
        ::opendir(QFile::encodeName(folder).constData()), ::closedir);
    if (!directory)
        throw FileSystemError(FilePath::lastComponent(folder), errno);
    QStringList names;
    for (;;) {
        errno = 0;
        const dirent *entry = ::readdir(directory.get());
        if (!entry)
            break;
        const QString name = QFile::decodeName(entry->d_name);
        if (name != QStringLiteral(".") && name != QStringLiteral(".."))
            names.append(name);
    }
    if (errno != 0)
        throw FileSystemError(FilePath::lastComponent(folder), errno);
    return names;
}

XMPIndex::XMPIndex(Listing listing)
    : m_listing(std::move(listing))
{
}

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

std::optional<OriginalFile> XMPIndex::sidecar(const OriginalFile &original, const QUrl &root, bool allowJPEG)
{
    const QString file = QDir(root.toLocalFile()).filePath(original.path);
    const QStringList candidates = groups(FilePath::folder(file)).value(stemKey(original.path));
    QStringList sidecars;
    for (const QString &name : candidates) {
        if (isSidecar(name))
            sidecars.append(name);
    }
    if (sidecars.isEmpty())
        return std::nullopt;
    if (sidecars.size() != 1 || !(candidates.size() == 2 || (allowJPEG && candidates.size() == 1)))
        throw CullError(QStringLiteral("无法唯一匹配 RAW 与 XMP：") + original.path
            + QStringLiteral("。请检查同名文件或取消复制 XMP。"));

    const QString name = sidecars.first();
    const QString folder = FilePath::folder(original.path);
    const QString path = folder.isEmpty() ? name : folder + u'/' + name;
    struct stat status;
    if (::lstat(QFile::encodeName(FilePath::folder(file) + u'/' + name).constData(), &status) != 0)
        throw FileSystemError(path, errno);
    if (!S_ISREG(status.st_mode))
        throw CullError(QStringLiteral("XMP 不是可复制的普通文件：") + name + u'。');
    return OriginalFile { path, qint64(status.st_size), StoredDate::fromFileTime(status.st_mtim) };
}

} // namespace Delivery
