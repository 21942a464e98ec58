#include "scan/Enumerate.h"

#include "imaging/Pairing.h"
#include "imaging/RawPhotos.h"
#include "model/CullError.h"
#include "model/NaturalOrder.h"
#include "model/StoredDate.h"
#include "model/SystemError.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>

namespace Intake {

namespace {

namespace fs = std::filesystem;

const QString cannotOpen = QStringLiteral("无法打开底片文件夹。请确认 NAS 仍已挂载，并检查读取权限。");
const QStringList deliveryPrefixes = { QStringLiteral("照片交付-"), QStringLiteral("婚礼交付-") };

QString pathText(const fs::path &path)
{
    return QString::fromStdString(path.string());
}

QString nameOf(const fs::path &path)
{
    return QString::fromStdString(path.filename().string());
}

// The base of the walk: the root with symbolic links and relative components resolved, or the root as
// given when it can't be resolved.
fs::path resolvedBase(const QString &root)
{
    const std::string given = root.toStdString();
    char resolved[PATH_MAX];
    if (::realpath(given.c_str(), resolved))
        return fs::path(resolved);
    return fs::path(given);
}

class Walk {
public:
    explicit Walk(bool recursive)
        : m_recursive(recursive)
    {
    }

    // Lists `folder`, whose path relative to the base is `relative`.
    void list(const fs::path &folder, QStringList &relative)
    {
        std::error_code error;
        fs::directory_iterator entries(folder, error);
        if (error)
            throw CullError(systemErrorSentence(pathText(folder), error));
        // An entry that can't be read ends the iteration with `error` set.
        for (; entries != fs::directory_iterator(); entries.increment(error)) {
            const fs::directory_entry &entry = *entries;
            const QString name = nameOf(entry.path());
            if (name.startsWith(QLatin1Char('.')))
                continue;
            struct stat status;
            if (::lstat(entry.path().c_str(), &status) != 0)
                throw CullError(systemErrorSentence(pathText(entry.path()), errno));
            relative.append(name);
            if (S_ISDIR(status.st_mode)) {
                if (m_recursive && !isDeliveryFolder(name))
                    list(entry.path(), relative);
            } else if (S_ISREG(status.st_mode)) {
                const QString path = relative.join(QLatin1Char('/'));
                // Two names on disk give one path only when one of them is not valid UTF-8: the path is
                // listed once, and reads as such a name (model/FileNameEncoding.h).
                if (RawPhotos::accepts(path) && !m_listed.contains(path)) {
                    m_listed.insert(path);
                    m_found.append(InputPhoto { path, qint64(status.st_size),
                        StoredDate::fromFileTime(status.st_mtim), std::nullopt });
                }
            }
            // Symbolic links are neither listed nor followed; devices and sockets are skipped.
            relative.removeLast();
        }
        if (error)
            throw CullError(systemErrorSentence(pathText(folder), error));
    }

    QList<InputPhoto> found() && { return std::move(m_found); }

private:
    const bool m_recursive;
    QList<InputPhoto> m_found;
    QSet<QString> m_listed; // the paths in m_found
};

} // namespace

bool isDeliveryFolder(const QString &name)
{
    return std::any_of(deliveryPrefixes.cbegin(), deliveryPrefixes.cend(),
        [&](const QString &prefix) { return name.startsWith(prefix); });
}

QList<InputPhoto> enumerate(const QUrl &root, bool recursive)
{
    const fs::path base = resolvedBase(root.toLocalFile());
    std::error_code error;
    if (!root.isLocalFile() || !fs::is_directory(base, error)) {
        throw CullError(cannotOpen);
    }
    {
        fs::directory_iterator probe(base, error);
        if (error)
            throw CullError(cannotOpen);
    }
    Walk walk(recursive);
    QStringList relative;
    walk.list(base, relative);
    QList<InputPhoto> found = std::move(walk).found();
    std::stable_sort(found.begin(), found.end(),
        [](const InputPhoto &a, const InputPhoto &b) { return naturalLess(a.path, b.path); });
    return RawPhotos::pair(found, root.toLocalFile());
}

} // namespace Intake
