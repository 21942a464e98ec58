/*
 * Checks that colour labels are stored as extended attributes, by writing them through the library
 * and reading them back with system calls. A label is a pair of attributes, a colour name and a
 * number, and the two must agree. The tests need a temporary folder on a file system with user
 * attributes; procfs serves as the place where writing fails.
 */
#include "platform/labels/FinderLabels.h"

#include "model/CullError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/xattr.h>

namespace {

// The attribute's value, or "<none>" when the file has none.
std::string attribute(const QString &path, const char *name)
{
    // Attribute values carry no terminating zero, so the string is built from the returned length.
    // lgetxattr reads a link itself, not what it points to.
    char value[64];
    const ssize_t length = ::lgetxattr(QFile::encodeName(path).constData(), name, value, sizeof value);
    return length < 0 ? std::string("<none>") : std::string(value, size_t(length));
}

// The file is left empty and is closed on return, before a label is applied by path.
QString touched(const QTemporaryDir &folder, const QString &name)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    return path;
}

// The placeholder takes the bare file name, without its folder.
const QString failure
    = QStringLiteral("无法写入文件管理器颜色标记：%1。请尝试导出到支持文件管理器标记的本地磁盘。");

} // namespace

TEST(FinderLabels, EachColourWritesItsNameAndLabelNumber)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(FinderLabels::supportsFinderLabels(folder.path()))
        << "the temporary folder needs user attributes";
    const struct {
        FinderColor color;
        const char *tag;
        const char *number;
    } cases[] = {
        { FinderColor::red, "红色", "6" },
        { FinderColor::orange, "橙色", "7" },
        { FinderColor::yellow, "黄色", "5" },
        { FinderColor::green, "绿色", "2" },
        { FinderColor::blue, "蓝色", "4" },
        { FinderColor::purple, "紫色", "3" },
        { FinderColor::gray, "灰色", "1" },
    };
    // One file passes through all the colours, so each row also shows that the earlier name and
    // number were both replaced.
    const QString file = touched(folder, QStringLiteral("IMG_0001.CR3"));
    for (const auto &c : cases) {
        // Relabelling a file replaces its colour; giving it the colour it has succeeds.
        FinderLabels::apply(c.color, file);
        FinderLabels::apply(c.color, file);
        EXPECT_EQ(attribute(file, "user.xdg.tags"), c.tag) << c.number;
        EXPECT_EQ(attribute(file, "user.sorvani.label"), c.number);
    }
}

TEST(FinderLabels, FailureNamesTheFileAndNeverFollowsALink)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The link points to an existing, writable file. Following it would succeed and label the
    // original, so the refusal has to come from the link itself.
    const QString target = touched(folder, QStringLiteral("original.CR3"));
    const QString link = folder.filePath(QStringLiteral("链接.CR3"));
    ASSERT_TRUE(QFile::link(target, link));

    const struct {
        QString path;
        QString name;
    } cases[] = {
        { folder.filePath(QStringLiteral("missing.CR3")), QStringLiteral("missing.CR3") },
        { link, QStringLiteral("链接.CR3") },
        // procfs keeps no user attributes.
        { QStringLiteral("/proc/self/status"), QStringLiteral("status") },
    };
    for (const auto &c : cases) {
        // Each case has its own try block, so one that wrongly succeeds is reported and the rest
        // still run.
        try {
            FinderLabels::apply(FinderColor::red, c.path);
            ADD_FAILURE() << c.path.toStdString();
        } catch (const CullError &error) {
            EXPECT_EQ(error.message().toStdString(), failure.arg(c.name).toStdString());
        }
    }
    // The error alone would not rule out a label written to the target before the failure.
    EXPECT_EQ(attribute(target, "user.sorvani.label"), "<none>");
}

TEST(FinderLabels, SupportIsProbedAndTheProbeRemoved)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    EXPECT_TRUE(FinderLabels::supportsFinderLabels(folder.path()));
    // A returned size of 0 means the folder has no attribute names left, so the probe has cleaned
    // up after itself.
    char names[256];
    EXPECT_EQ(::listxattr(QFile::encodeName(folder.path()).constData(), names, sizeof names), 0);

    // A missing folder and one without user attributes both answer false instead of throwing,
    // unlike applying a label.
    EXPECT_FALSE(FinderLabels::supportsFinderLabels(folder.filePath(QStringLiteral("missing"))));
    EXPECT_FALSE(FinderLabels::supportsFinderLabels(QStringLiteral("/proc")));
}
