#include "model/Workspace.h"

#include "ScopedEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

TEST(WorkspaceRoot, VariableIsTheRootWhateverItHolds)
{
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
        ScopedEnv env("LUMARETH_WORKSPACE", c.value);
        const QUrl root = Workspace::root();
        EXPECT_TRUE(root.isLocalFile()) << c.value.constData();
        EXPECT_EQ(root.toLocalFile(), c.path) << c.value.constData();
    }
}

TEST(WorkspaceRoot, WithoutVariableIsLumarethInTheUserDataFolderAndCreatesNothing)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    ScopedEnv home("XDG_DATA_HOME", data.path().toUtf8());
    ScopedEnv env("LUMARETH_WORKSPACE", std::nullopt);

    const QUrl root = Workspace::root();
    EXPECT_EQ(root, QUrl::fromLocalFile(data.path() + QStringLiteral("/Lumareth/")));
    EXPECT_FALSE(QFileInfo::exists(data.path() + QStringLiteral("/Lumareth")));
}

} // namespace
