/*
 * Checks the decision whether a path lies on a local volume, first from the file system's type
 * number and then by asking the real file system about a temporary folder. Anything that can't be
 * identified counts as not local.
 */
#include "grouping/LocalVolume.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(LocalVolume, OnlyKnownLocalKindsAreLocal)
{
    struct Case {
        quint32 type;
        bool local;
        const char *kind;
    };
    // The last row shows the default: an unknown number is not local. FUSE is refused as a whole
    // because its number does not tell a network mount from a local one.
    for (const Case &c : {
             Case { 0xEF53, true, "ext4" },
             Case { 0x58465342, true, "xfs" },
             Case { 0x9123683E, true, "btrfs" },
             Case { 0x01021994, true, "tmpfs" },
             Case { 0x794C7630, true, "overlayfs" },
             Case { 0x2011BAB0, true, "exfat" },
             Case { 0x6969, false, "nfs" },
             Case { 0xFF534D42, false, "cifs" },
             Case { 0xFE534D42, false, "smb2" },
             Case { 0x517B, false, "smbfs" },
             Case { 0x65735546, false, "fuse (sshfs and others)" },
             Case { 0x00C36400, false, "ceph" },
             Case { 0x01021997, false, "9p" },
             Case { 0x12345678, false, "unknown" },
         }) {
        EXPECT_EQ(LocalVolume::isLocalType(c.type), c.local) << c.kind;
    }
}

TEST(LocalVolume, AsksTheVolumeOfTheGivenPath)
{
    QTemporaryDir dir;
    ASSERT_TRUE(LocalVolume::fileSystemType(dir.path()).has_value());
    // The test machines keep their temporary folders on local disks or in memory.
    EXPECT_TRUE(LocalVolume::isLocal(dir.path()));
    // A failed query gives no type, and the two calls below turn that into false instead of an
    // error.
    EXPECT_EQ(LocalVolume::fileSystemType(dir.path() + QStringLiteral("/absent")), std::nullopt);
    EXPECT_FALSE(LocalVolume::isLocal(dir.path() + QStringLiteral("/absent")));
    EXPECT_FALSE(LocalVolume::isLocal(QString()));
}

} // namespace
