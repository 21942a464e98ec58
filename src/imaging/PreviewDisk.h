#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QString>

#include <functional>
#include <mutex>
#include <optional>

// Rendered previews kept as JPEG files in one cache folder, so that decodes of camera originals survive a
// restart. Each preview key has one file, named by the lowercase hexadecimal SHA-256 of the key plus
// ".jpg" (68 characters). The cache keeps the files it indexes at `limit` bytes or less, evicting the
// least recently used first, and refuses to write while the volume would keep less than `reserve` free.
// Every failure is silent: the cache only accelerates, and the program works the same without it.
//
// The index (size and last use of each file) is built from a listing of the folder by the first store of
// the run, kept in memory afterwards, dropped by any failed store and rebuilt by the next one. The folder
// itself is made by that first store, with its missing parents.
//
// Thread contract: one object shared by the render threads. `file` is pure. `read` decodes without the
// lock and takes it only to record the use. `store` encodes without the lock and holds it for everything
// else (index, eviction, the write), so writes and evictions never overlap.
class PreviewDisk {
public:
    // The total above which a store evicts, and the largest file accepted (512 MiB).
    static constexpr qint64 limit = 536'870'912;
    // What an eviction trims the total down to, counting the new file (90 % of the limit).
    static constexpr qint64 trimmedTotal = 483'183'820;
    // Free space that must remain on the volume after a write (2 GiB).
    static constexpr qint64 reserve = 2'147'483'648;

    // Free bytes of the volume that holds a folder, or nothing when the volume can't be asked.
    using FreeSpace = std::function<std::optional<qint64>(const QString &folder)>;
    static std::optional<qint64> volumeFreeSpace(const QString &folder);

    explicit PreviewDisk(QString directory, FreeSpace freeSpace = volumeFreeSpace);

    // The process-wide cache in `defaultDirectory`, made on first use.
    static PreviewDisk &shared();
    // "Sorvani/Rendered-v1" under the folder LUMARETH_WORKSPACE names when it is set, otherwise under the
    // user's cache folder.
    static QString defaultDirectory();

    const QString &directory() const { return m_directory; }

    // The cache file of a preview key; touches no file.
    QString file(const QString &key) const;

    // The cache file decoded at a long side of at most `longSide` pixels, or nothing when it is missing
    // or can't be decoded (the file then stays for the next store to replace).
    std::optional<QImage> read(const QString &file, int longSide);

    // Writes the picture as the cache file, best effort: JPEG quality 96 for `detail` previews, else 86.
    void store(const QImage &picture, const QString &file, bool detail);

    // The JPEG bytes `store` writes for a picture; empty when it can't be encoded.
    static QByteArray encode(const QImage &picture, bool detail);

private:
    struct Entry {
        qint64 bytes = 0;
        double used = 0; // seconds since the Unix epoch
    };
    using Index = QHash<QString, Entry>;

    // The steps of `store` under the lock; false aborts the store.
    bool buildIndex();
    bool evict(const QString &file, qint64 existing, qint64 length);
    bool write(const QString &file, const QByteArray &bytes);

    const QString m_directory;
    const FreeSpace m_freeSpace;
    std::mutex m_lock;
    std::optional<Index> m_entries; // guarded by m_lock
    qint64 m_total = 0; // guarded by m_lock: the sum of the indexed sizes
};
