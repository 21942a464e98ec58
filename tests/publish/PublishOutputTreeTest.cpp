// The output tree of a run under hostile or unlucky conditions: links planted inside it, names in long
// scripts, a full or read-only disk, and what runs ended midway left there.

#include "publish/PublishPipeline.h"

#include "QtPrinters.h"
#include "TestImages.h"
#include "model/TemporaryFiles.h"
#include "model/UuidText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString linkReason = QStringLiteral("不是文件夹（可能是链接），未写入。");

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

void touch(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write("part of a picture");
}

QString temporaryName()
{
    return QStringLiteral("sv-tmp-") + uuidText(QUuid::createUuid());
}

// What the publish test helper reports (its error output) for a run of `source` into `root` (or into the
// folder `below` inside it), the project "p", in a user and mount namespace of its own where `root` is an
// empty file system mounted read-only, with only the folders "p/xhs-34" on it; "unsupported" when the
// system allows no such namespace.
std::string publishOnReadOnlyFileSystem(const QString &root, const QString &source, const QString &below = {})
{
    const QByteArray rootPath = QFile::encodeName(root), project = rootPath + "/p",
                     target = project + "/xhs-34", sourcePath = QFile::encodeName(source),
                     output = below.isEmpty() ? rootPath : rootPath + '/' + QFile::encodeName(below);
    int ends[2];
    if (::pipe(ends) != 0)
        return "unsupported";
    const std::string uidMap = "0 " + std::to_string(::getuid()) + " 1";
    const std::string gidMap = "0 " + std::to_string(::getgid()) + " 1";
    const pid_t child = ::fork();
    if (child == 0) {
        // Only system calls until the helper starts: this process is a copy of a threaded one.
        ::close(ends[0]);
        const auto writeFile = [](const char *path, const std::string &text) {
            const int fd = ::open(path, O_WRONLY);
            const bool written = fd >= 0 && ::write(fd, text.data(), text.size()) == ssize_t(text.size());
            if (fd >= 0)
                ::close(fd);
            return written;
        };
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 && writeFile("/proc/self/setgroups", "deny")
            && writeFile("/proc/self/uid_map", uidMap) && writeFile("/proc/self/gid_map", gidMap)
            && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
            && ::mount("tmpfs", rootPath.constData(), "tmpfs", 0, nullptr) == 0
            && ::mkdir(project.constData(), 0777) == 0 && ::mkdir(target.constData(), 0777) == 0
            && ::mount(nullptr, rootPath.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0) {
            ::dup2(ends[1], STDERR_FILENO);
            ::execl(SV_PUBLISH_HELPER, SV_PUBLISH_HELPER, output.constData(), "p", sourcePath.constData(),
                static_cast<char *>(nullptr));
        }
        [[maybe_unused]] const ssize_t written = ::write(ends[1], "unsupported", 11);
        ::_exit(0);
    }
    ::close(ends[1]);
    std::string text;
    char buffer[512];
    for (ssize_t count; (count = ::read(ends[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, size_t(count));
    ::close(ends[0]);
    ::waitpid(child, nullptr, 0);
    return text;
}

class PublishOutputTree : public testing::Test {
protected:
    QString source(const QString &name, const QImage &image = TestImages::quadrants(600, 800))
    {
        const QString path = m_sources.filePath(name);
        TestImages::writeFile(path, TestImages::jpeg(image));
        return path;
    }

    PublishSummary run(const QString &root, const QString &project, const QList<PublishSource> &sources,
        const PublishPipeline::RunServices &services = {})
    {
        return PublishPipeline::run(sources, m_settings, project, QUrl::fromLocalFile(root), {}, services);
    }

    QString out(const QString &relative) const { return m_out.filePath(relative); }

    QTemporaryDir m_sources, m_out;
    PublishSettings m_settings { .targets = { PublishTarget::xhs11, PublishTarget::moments11 } };
};

TEST_F(PublishOutputTree, LinksBelowTheOutputRootAreNeverFollowed)
{
    const QList<PublishSource> sources = { { source("a.jpg"), {} } };
    const struct {
        const char *what;
        QString link; // below the output root
        QString pointsTo; // below the test's folder
        QStringList failures;
    } cases[] = {
        { "the project folder", "婚礼", "elsewhere",
            { "a.jpg → 小红书 · 方图：写入失败：婚礼-小红书方图-01.jpg：“婚礼”" + linkReason,
                "a.jpg → 朋友圈 · 方图：写入失败：婚礼-朋友圈方图-01.jpg：“婚礼”" + linkReason } },
        { "a target folder", "婚礼/xhs-11", "elsewhere",
            { "a.jpg → 小红书 · 方图：写入失败：婚礼-小红书方图-01.jpg：“xhs-11”" + linkReason } },
        { "a link to nothing", "婚礼", "elsewhere/missing",
            { "a.jpg → 小红书 · 方图：写入失败：婚礼-小红书方图-01.jpg：“婚礼”" + linkReason,
                "a.jpg → 朋友圈 · 方图：写入失败：婚礼-朋友圈方图-01.jpg：“婚礼”" + linkReason } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir test;
        const QString root = test.filePath("root"), elsewhere = test.filePath("elsewhere");
        ASSERT_TRUE(QDir().mkpath(QFileInfo(root + u'/' + c.link).path()));
        ASSERT_TRUE(QDir().mkpath(elsewhere));
        ASSERT_TRUE(QFile::link(test.filePath(c.pointsTo), root + u'/' + c.link));

        const PublishSummary summary = run(root, QStringLiteral("婚礼"), sources);
        EXPECT_EQ(summary.failures, c.failures);
        EXPECT_EQ(summary.results.size(), 2 - c.failures.size());
        EXPECT_EQ(entries(elsewhere), QStringList());
        EXPECT_TRUE(QFileInfo(root + u'/' + c.link).isSymLink());
    }

    // The output root is the photographer's choice and may itself be a link.
    QTemporaryDir test;
    ASSERT_TRUE(QDir().mkpath(test.filePath("real")));
    ASSERT_TRUE(QFile::link(test.filePath("real"), test.filePath("chosen")));
    const PublishSummary summary = run(test.filePath("chosen"), QStringLiteral("婚礼"), sources);
    EXPECT_TRUE(summary.failures.isEmpty()) << summary.failures.join('\n').toStdString();
    EXPECT_EQ(entries(test.filePath("real/婚礼/xhs-11")), QStringList({ "婚礼-小红书方图-01.jpg" }));
}

TEST_F(PublishOutputTree, NamesInLongScriptsStayWithinTheFileSystemsLimit)
{
    // A source folder named with 63 rings (252 bytes) names the project and so every output.
    const QString rings = QString::fromUtf8("💍").repeated(63);
    const QString stem = QString::fromUtf8("💍").repeated(50);
    const PublishSummary summary = run(out("."), rings, { { source("a.jpg"), {} }, { source("b.jpg"), {} } });
    EXPECT_TRUE(summary.failures.isEmpty()) << summary.failures.join('\n').toStdString();
    m_settings.naming = QStringLiteral("{project}");
    run(out("."), rings, { { source("a.jpg"), {} }, { source("b.jpg"), {} } });
    EXPECT_EQ(entries(out(stem + "/xhs-11")),
        QStringList({ stem + "-2.jpg", stem + "-3.jpg", stem + "-4.jpg", stem + ".jpg" }));
    for (const QString &name : entries(out(stem + "/xhs-11")))
        EXPECT_LT(name.toUtf8().size(), 255);
}

TEST_F(PublishOutputTree, AFailedWriteNamesItsCause)
{
    const QList<PublishSource> sources = { { source("n.jpg", TestImages::noise(1200, 1200)), {} } };

    // A full disk, as a file-size limit makes one: nothing is left, neither in part nor in the making.
    rlimit saved;
    ::getrlimit(RLIMIT_FSIZE, &saved);
    const rlimit small { 100'000, saved.rlim_max };
    const auto handler = ::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &small);
    const PublishSummary full = run(out("."), QStringLiteral("p"), sources);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, handler);
    EXPECT_EQ(full.failures,
        QStringList({ "n.jpg → 小红书 · 方图：写入失败：p-小红书方图-01.jpg：磁盘空间不足",
            "n.jpg → 朋友圈 · 方图：写入失败：p-朋友圈方图-01.jpg：磁盘空间不足" }));
    EXPECT_EQ(entries(out("p/xhs-11")), QStringList());

    // A read-only location, for a target folder already there and one that can't be made. Permissions
    // don't keep root out, so the folder is a file system mounted read-only where the system allows it.
    ASSERT_TRUE(QDir().mkpath(out("ro")));
    const std::string readOnly = publishOnReadOnlyFileSystem(out("ro"), sources[0].path);
    if (readOnly == "unsupported")
        GTEST_SKIP() << "this system mounts no file system for a test";
    EXPECT_EQ(QString::fromStdString(readOnly),
        "n.jpg → 小红书 · 竖版：写入失败：p-小红书竖版-01.jpg：位置为只读\n"
        "n.jpg → 抖音 · 竖屏：写入失败：p-抖音竖屏-01.jpg：位置为只读\n");
}

// An output folder that can't be made ends the run at once, in one line that names it and the cause of
// its making, rather than a line per output for a folder that seems to be missing.
TEST_F(PublishOutputTree, AnOutputFolderThatCantBeMadeEndsTheRunInOneLine)
{
    const QList<PublishSource> sources = { { source("a.jpg"), {} }, { source("b.jpg"), {} } };

    // A file where one of its folders belongs: the system's own text.
    touch(out("file"));
    const QString underFile = out("file/发布");
    const PublishSummary blocked = run(underFile, QStringLiteral("p"), sources);
    EXPECT_EQ(blocked.failures,
        QStringList({ "写入失败：" + underFile + "："
            + QString::fromStdString(std::generic_category().message(ENOTDIR)) }));
    EXPECT_TRUE(blocked.results.isEmpty());

    // A read-only location, where the system allows a file system mounted for a test.
    ASSERT_TRUE(QDir().mkpath(out("ro")));
    const std::string readOnly
        = publishOnReadOnlyFileSystem(out("ro"), sources[0].path, QStringLiteral("发布"));
    if (readOnly != "unsupported") {
        EXPECT_EQ(QString::fromStdString(readOnly), "写入失败：" + out("ro/发布") + "：位置为只读\n");
    }

    // A parent without write permission.
    if (::geteuid() == 0)
        GTEST_SKIP() << "running as root: permissions do not keep root from writing";
    ASSERT_TRUE(QDir().mkpath(out("closed")));
    ASSERT_TRUE(QFile::setPermissions(out("closed"), QFile::ReadOwner | QFile::ExeOwner));
    const PublishSummary closed = run(out("closed/发布"), QStringLiteral("p"), sources);
    QFile::setPermissions(out("closed"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(closed.failures, QStringList({ "写入失败：" + out("closed/发布") + "：没有访问权限" }));
    EXPECT_TRUE(closed.results.isEmpty());
}

TEST_F(PublishOutputTree, ARunRemovesWhatEndedRunsLeftInItsFoldersAndNothingElse)
{
    const QString folder = out("婚礼/xhs-11");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QDir().mkpath(out("婚礼/douyin-916")));
    const QString leftover = temporaryName(), other = temporaryName(), link = temporaryName(),
                  inFolder = temporaryName(), notChosen = temporaryName(), younger = temporaryName();
    touch(folder + u'/' + leftover);
    touch(folder + u'/' + other);
    touch(out("kept.txt"));
    ASSERT_TRUE(QFile::link(out("kept.txt"), folder + u'/' + link));
    ASSERT_TRUE(QDir().mkpath(folder + u'/' + inFolder));
    touch(folder + u'/' + inFolder + u'/' + temporaryName()); // not in the folder itself
    touch(out("婚礼/douyin-916/") + notChosen); // in a folder this run does not write into
    const QStringList otherNames = { "sv-tmp-" + uuidText(QUuid::createUuid()).toLower(),
        temporaryName() + ".jpg", "x." + temporaryName(), "sv-tmp-notes" };
    for (const QString &name : otherNames)
        touch(folder + u'/' + name);

    // Everything above is older than the run's reference time; what follows is younger.
    QThread::msleep(30);
    PublishPipeline::RunServices services;
    services.leftoversBefore = TemporaryFiles::clockNow();
    QThread::msleep(30);
    touch(folder + u'/' + younger);

    m_settings.targets = { PublishTarget::xhs11 };
    const PublishSummary summary
        = run(out("."), QStringLiteral("婚礼"), { { source("a.jpg"), {} } }, services);
    ASSERT_EQ(summary.results.size(), 1);
    QStringList expected = otherNames;
    expected += { link, inFolder, younger, "婚礼-小红书方图-01.jpg" };
    expected.sort();
    EXPECT_EQ(entries(folder), expected);
    EXPECT_EQ(entries(out("婚礼/douyin-916")), QStringList({ notChosen }));
    EXPECT_EQ(entries(folder + u'/' + inFolder).size(), 1);
    EXPECT_TRUE(QFileInfo::exists(out("kept.txt")));
}

} // namespace
