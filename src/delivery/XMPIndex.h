#pragma once

#include "model/OriginalFile.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

namespace Delivery {

// The names of a folder's entries, one level, hidden ones included. Throws FileSystemError (named by
// the folder's last path component) when the folder can't be listed.
QStringList listFolder(const QString &folder);

// Finds the ".xmp" sidecar of a RAW original and refuses when the match is not unique, so that no run
// takes the metadata of another photo. Names match after Unicode canonical composition and
// lower-casing ("IMG_0001.CR3" and "img_0001.XMP"). Each folder is listed once per index; later
// lookups are answered from memory, so files created after the listing are not seen.
//
// Thread contract: a mutable value owned by one run (one delivery export or one in-place sync) on
// one thread; not shared.
class XMPIndex {
public:
    using Listing = std::function<QStringList(const QString &folder)>;

    explicit XMPIndex(Listing listing = listFolder);

    // The unique sidecar of the original at `root` + `original.path` as an OriginalFile (its path
    // relative to the root, spelt as on disk; size and modification date read without following
    // links), or none when its folder has no ".xmp" file of its stem. A lone sidecar (no RAW of the
    // stem) is admitted only with `allowJPEG`, for a JPEG original.
    // Throws CullError "无法唯一匹配 RAW 与 XMP：<original path>。请检查同名文件或取消复制 XMP。" for
    // two sidecars of one stem, two RAW files of one stem, or a lone sidecar without `allowJPEG`;
    // CullError "XMP 不是可复制的普通文件：<name>。" for a sidecar that is a link, a folder or anything
    // but a regular file; FileSystemError when the folder can't be listed or the sidecar's status read.
    std::optional<OriginalFile> sidecar(const OriginalFile &original, const QUrl &root, bool allowJPEG);

    // Lists the folder of the original at `root` + `original.path` now, unless it was listed already
    // (a listing failure throws as in `sidecar`).
    void listFolderOf(const OriginalFile &original, const QUrl &root);

private:
    // For each folder listed: stem key -> its candidate files (RAW and ".xmp"), in listing order.
    using Groups = QHash<QString, QStringList>;

    const Groups &groups(const QString &folder);
    static QString folderOf(const OriginalFile &original, const QUrl &root);

    Listing m_listing;
    QHash<QString, Groups> m_folders;
};

} // namespace Delivery
