/*
 * Keeps encoded previews in a folder and tracks their sizes and last uses in memory. `file` turns
 * a key into the path that `read` and `store` take and that also keys the index. A store encodes
 * first, then under the lock builds the index if there is none, evicts if the total would pass the
 * limit, checks free space and writes. The running total must match the indexed sizes at each
 * step, so a failure discards both.
 */
#include "imaging/PreviewDisk.h"

#include "imaging/Thumbnail.h"
#include "model/Workspace.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QList>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStorageInfo>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// JPEG qualities on Qt's 0-100 scale, standing for 0.96 and 0.86 on the 0-1 scale.
constexpr int detailQuality = 96;
constexpr int otherQuality = 86;
// 64 hexadecimal digits and ".jpg".
constexpr qsizetype nameLength = 68;

double secondsNow()
{
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// Same unit and epoch as `secondsNow`, so files found by a listing and files used in this run sort
// together by age.
double modificationSeconds(const struct stat &status)
{
    return double(status.st_mtim.tv_sec) + double(status.st_mtim.tv_nsec) / 1e9;
}

// Names the index counts: 68 characters ending in ".jpg" (lower case), not hidden. A name need not be
// hexadecimal to count.
bool countedName(const QString &name)
{
    return name.size() == nameLength && name.endsWith(QLatin1String(".jpg"))
        && !name.startsWith(QLatin1Char('.'));
}

// The index compares paths as text, so the folder needs one spelling: "/a/b//" becomes "/a/b",
// while "/" stays.
QString withoutTrailingSlash(QString folder)
{
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

} // namespace

std::optional<qint64> PreviewDisk::volumeFreeSpace(const QString &folder)
{
    const QStorageInfo volume(folder);
    if (!volume.isValid() || !volume.isReady())
        return std::nullopt;
    return volume.bytesAvailable();
}

PreviewDisk::PreviewDisk(QString directory, FreeSpace freeSpace)
    : m_directory(withoutTrailingSlash(std::move(directory)))
    , m_freeSpace(std::move(freeSpace))
{
}

PreviewDisk &PreviewDisk::shared()
{
    static PreviewDisk disk(defaultDirectory());
    return disk;
}

QString PreviewDisk::defaultDirectory()
{
    std::optional<QString> base = Workspace::environmentFolder();
    if (!base) {
        base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        if (base->isEmpty()) // no user cache folder known: the usual one in the home folder
            base = QDir::homePath() + QStringLiteral("/.cache");
    }
    return QDir(*base).filePath(QStringLiteral("Sorvani/Rendered-v1"));
}

QString PreviewDisk::file(const QString &key) const
{
    const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex();
    return m_directory + QLatin1Char('/') + QString::fromLatin1(digest) + QStringLiteral(".jpg");
}

std::optional<QImage> PreviewDisk::read(const QString &file, int longSide)
{
    if (!QFileInfo::exists(file))
        return std::nullopt;
    std::optional<QImage> picture = Intake::thumbnail(file, longSide);
    if (!picture)
        return std::nullopt;
    // Only the index learns of the use; the file's own time is untouched, so after a rebuild the
    // file ranks by its modification time again.
    const std::lock_guard guard(m_lock);
    if (m_entries) {
        if (const auto entry = m_entries->find(file); entry != m_entries->end())
            entry->used = secondsNow();
    }
    return picture;
}

QByteArray PreviewDisk::encode(const QImage &picture, bool detail)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(detail ? detailQuality : otherQuality);
    if (picture.isNull() || !writer.write(picture))
        return {};
    return bytes;
}

void PreviewDisk::store(const QImage &picture, const QString &file, bool detail)
{
    const QByteArray bytes = encode(picture, detail);
    if (bytes.isEmpty() || bytes.size() > limit)
        return;
    const qint64 length = bytes.size();

    const std::lock_guard guard(m_lock);
    const auto stored = [&] {
        if (!m_entries && !buildIndex())
            return false;
        // An unindexed file yields a default Entry, so `existing` is 0; for a replacement only the
        // difference in size counts.
        const qint64 existing = m_entries->value(file).bytes;
        if (m_total - existing + length > limit && !evict(file, existing, length))
            return false;
        // Asked after the eviction, so that the space it released can count.
        const std::optional<qint64> free = m_freeSpace(m_directory);
        if (!free)
            return false;
        if (*free < length + reserve)
            return true; // refused, but nothing failed: the index (and any eviction) stands
        if (!write(file, bytes))
            return false;
        // Updated only once the write has succeeded, so the total never includes a file that was
        // not written.
        m_total += length - existing;
        m_entries->insert(file, Entry { length, secondsNow() });
        return true;
    }();
    if (!stored) { // start again from a fresh listing next time
        m_entries.reset();
        m_total = 0;
    }
}

bool PreviewDisk::buildIndex()
{
    if (!QDir().mkpath(m_directory))
        return false;
    DIR *folder = ::opendir(QFile::encodeName(m_directory).constData());
    if (!folder)
        return false;
    Index index;
    qint64 total = 0;
    for (;;) {
        // readdir returns null both at the end and on an error, and only errno tells them apart.
        // It is cleared on each turn because the calls below may set it.
        errno = 0;
        const dirent *item = ::readdir(folder);
        if (!item)
            break;
        const QString name = QFile::decodeName(item->d_name);
        struct stat status;
        // Items that don't qualify, or whose attributes can't be read, are neither counted nor evicted.
        if (!countedName(name) || ::fstatat(::dirfd(folder), item->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0
            || !S_ISREG(status.st_mode))
            continue;
        index.insert(
            m_directory + QLatin1Char('/') + name, Entry { status.st_size, modificationSeconds(status) });
        total += status.st_size;
    }
    // Taken before closedir, which may change errno.
    const bool listed = errno == 0;
    ::closedir(folder);
    // A partial listing would make the total too small and let the folder outgrow the limit.
    if (!listed)
        return false;
    m_entries = std::move(index);
    m_total = total;
    return true;
}

bool PreviewDisk::evict(const QString &file, qint64 existing, qint64 length)
{
    // Works on a copy, since entries are removed from the index during the loop.
    QList<std::pair<QString, Entry>> order;
    order.reserve(m_entries->size());
    for (auto entry = m_entries->cbegin(); entry != m_entries->cend(); ++entry)
        order.append({ entry.key(), entry.value() });
    std::stable_sort(order.begin(), order.end(),
        [](const auto &a, const auto &b) { return a.second.used < b.second.used; });
    for (const auto &[path, entry] : order) {
        // The file about to be replaced is not a candidate: its bytes are already subtracted
        // through `existing`.
        if (path == file)
            continue;
        // A file that is already gone counts as evicted; any other error ends the store.
        if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
            return false;
        m_entries->remove(path);
        m_total -= entry.bytes;
        // Trims below the limit so that the next stores need no eviction. With a total of
        // 536,000,000 and a new file of 1,000,000, the sum of 537,000,000 passes the limit, and at
        // least 53,816,180 bytes are removed.
        if (m_total - existing + length <= trimmedTotal)
            break;
    }
    // Also reached when the candidates run out above the trimmed total; the new file alone still
    // fits, as `store` has checked its length against the limit.
    return true;
}

bool PreviewDisk::write(const QString &file, const QByteArray &bytes)
{
    QSaveFile out(file);
    // QSaveFile writes to a temporary file and renames it on commit, so a concurrent `read`, which
    // decodes without the lock, finds the old file or the new one, never a partial one.
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
}
