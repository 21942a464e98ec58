#include "grouping/LocalVolume.h"

#include <QFile>

#include <algorithm>
#include <array>

#include <linux/magic.h>
#include <sys/vfs.h>

namespace LocalVolume {

namespace {

// statfs magic numbers of the local kinds: those linux/magic.h names, then those only the file systems'
// own sources define.
constexpr std::array<quint32, 22> localTypes = {
    EXT4_SUPER_MAGIC, // also ext2 and ext3
    XFS_SUPER_MAGIC, BTRFS_SUPER_MAGIC, TMPFS_MAGIC, RAMFS_MAGIC, F2FS_SUPER_MAGIC,
    MSDOS_SUPER_MAGIC, // also vfat
    EXFAT_SUPER_MAGIC, ISOFS_SUPER_MAGIC, UDF_SUPER_MAGIC, OVERLAYFS_SUPER_MAGIC, SQUASHFS_MAGIC,
    EROFS_SUPER_MAGIC_V1, REISERFS_SUPER_MAGIC, NILFS_SUPER_MAGIC,
    0x5346544E, // NTFS (the old driver)
    0x7366746E, // NTFS (ntfs3)
    0x4244, // HFS
    0x482B, // HFS+
    0x2FC12FC1, // ZFS
    0x3153464A, // JFS
    0xCA451A4E, // bcachefs
};

} // namespace

std::optional<quint32> fileSystemType(const QString &path)
{
    struct statfs volume { };
    if (path.isEmpty() || ::statfs(QFile::encodeName(path).constData(), &volume) != 0)
        return std::nullopt;
    // f_type is a signed word whose value is the kind's 32-bit magic number.
    return static_cast<quint32>(volume.f_type);
}

bool isLocalType(quint32 type)
{
    return std::find(localTypes.begin(), localTypes.end(), type) != localTypes.end();
}

bool isLocal(const QString &path)
{
    const auto type = fileSystemType(path);
    return type && isLocalType(*type);
}

} // namespace LocalVolume
