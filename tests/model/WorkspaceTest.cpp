/*
 * Checks how the workspace root follows from LUMARETH_WORKSPACE or, when that is unset, from the
 * user data folder, and how a scan preview's folder is built on that root. The environment has to
 * be set before the root is asked for, so the loops set it anew for each case.
 */
#include "model/Workspace.h"
#include "model/ScanPreview.h"

#include "ScopedEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

TEST(WorkspaceRoot, VariableIsTheRootWhateverItHolds)
{
    // Relative values resolve against the current directory, so it is read at run time: "ws"
    // becomes the directory plus "/ws/".
    const QString cwd = QDir::currentPath();
    const struct {
        QByteArray value;
        QString path;
    } cases[] = {
        { "/tmp/ws", QStringLiteral("/tmp/ws/") },
        { "/tmp/ws/", QStringLiteral("/tmp/ws/") },
        { "ws", cwd + QStringLiteral("/ws/") },
        { "", cwd + QStringLiteral("/") }, // empty counts as set
        { " /tmp/a b", cwd + QStringLiteral("/ /tmp/a b/") }, // used unchanged: no trimming
        { "/srv/婚礼", QStringLiteral("/srv/婚礼/") },
    };
    for (const auto &c : cases) {
        // The value changes with each pass, so a root remembered from the first call would fail
        // the second differing case.
        ScopedEnv env("LUMARETH_WORKSPACE", c.value);
        const QUrl root = Workspace::root();
        EXPECT_TRUE(root.isLocalFile()) << c.value.constData();
        EXPECT_EQ(root.toLocalFile(), c.path) << c.value.constData();
    }
}

TEST(WorkspaceRoot, WithoutVariableIsLumarethInTheUserDataFolderAndCreatesNothing)
{
    QTemporaryDir data;
    // The data folder is a fresh, empty one, so a Lumareth folder found in it at the end could
    // only have been made by root().
    ASSERT_TRUE(data.isValid());
    ScopedEnv home("XDG_DATA_HOME", data.path().toUtf8());
    // nullopt means unset, which differs from the empty value that counts as set.
    ScopedEnv env("LUMARETH_WORKSPACE", std::nullopt);

    const QUrl root = Workspace::root();
    EXPECT_EQ(root, QUrl::fromLocalFile(data.path() + QStringLiteral("/Lumareth/")));
    EXPECT_FALSE(QFileInfo::exists(data.path() + QStringLiteral("/Lumareth")));
}

TEST(ScanPreview, FolderIsTheDataRootPlusTheJobIdInUpperCase)
{
    // QUuid prints itself in lower case and with braces; the folder name has neither.
    const QUuid id(QStringLiteral("{0f8e2b1c-3d4a-4b5c-9e6f-a1b2c3d4e5f6}"));
    const QString name = QStringLiteral("0F8E2B1C-3D4A-4B5C-9E6F-A1B2C3D4E5F6");
    const struct {
        QByteArray root;
        QString folder;
    } cases[] = {
        { "/data/root", QStringLiteral("/data/root/") + name },
        { "/data/root/", QStringLiteral("/data/root/") + name }, // one separator, never two
        { "ws", QDir::currentPath() + QStringLiteral("/ws/") + name },
        { "/srv/婚礼", QStringLiteral("/srv/婚礼/") + name },
    };
    for (const auto &c : cases) {
        ScopedEnv env("LUMARETH_WORKSPACE", c.root);
        EXPECT_EQ(ScanPreview::folder(id), c.folder) << c.root.constData();
    }
}

} // namespace
