#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// Whether a folder lives on a local volume, told from the file-system type that statfs reports. Only
// kinds known to be local disks or memory count as local; network file systems (NFS, SMB/CIFS, Ceph,
// AFS, 9P...), FUSE mounts (statfs can't tell a local fuseblk disk from sshfs, so none is trusted) and
// kinds this list doesn't know are not local, nor is a path statfs can't read.
//
// Thread contract: pure functions over the file system; safe from any thread.
namespace LocalVolume {

// The statfs file-system type number (`f_type`) of the volume holding `path`, or nothing when statfs
// fails (a missing path, no permission). Follows symbolic links.
std::optional<quint32> fileSystemType(const QString &path);

// Whether a statfs type number names a local kind (ext2/3/4, XFS, Btrfs, tmpfs, FAT, exFAT, NTFS...).
bool isLocalType(quint32 type);

// fileSystemType and isLocalType together; false when statfs fails.
bool isLocal(const QString &path);

} // namespace LocalVolume
