#include "model/Workspace.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Sets or clears environment variables for one test and puts them back afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char *name, const std::optional<QByteArray> &value)
        : m_name(name)
        , m_old(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt)
    {
        set(value);
    }
    ~ScopedEnv() { set(m_old); }

private:
    void set(const std::optional<QByteArray> &value)
    {
        if (value)
            qputenv(m_name, *value);
        else
            qunsetenv(m_name);
    }

    const char *m_name;
    std::optional<QByteArray> m_old;
};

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
