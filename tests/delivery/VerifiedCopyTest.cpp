/*
 * Runs copyVerified and sha256 on real files in a temporary folder and checks both the outcome and
 * what remains on disk. A typical test writes a source, turns the call's result or exception into
 * text through outcome, then looks at the target and at stray temporary files. Failures in
 * mid-copy come from a step hook, which is shared by the whole process and so is cleared after
 * each test. Cases that kill the copy or limit its file size run in a forked child, which sends
 * its text back through a pipe.
 */
#include "delivery/VerifiedCopy.h"
#include "delivery/CopySteps.h"

#include "model/CullError.h"
#include "model/FileSystemError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using Delivery::CopySteps::Step;

namespace {

constexpr qint64 mebibyte = 1024 * 1024;

// The pattern repeats neither every 256 bytes nor between seeds: with seed 1, byte 0 is 1 and byte
// 256 is 1 + 1792 + 1, which wraps to 2. Misplaced blocks therefore change the content. The same
// seed with a smaller size gives a prefix of the longer data.
QByteArray bytes(qint64 size, char seed = 1)
{
    QByteArray data(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        data[i] = char(seed + i * 7 + i / 251);
    return data;
}

// Returns nothing because ASSERT_TRUE needs a void function; a failure there leaves only this
// helper, not the calling test. The data is flushed when the file object goes out of scope.
void write(const QString &path, const QByteArray &data)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// The marker keeps a missing file distinct from an empty one, which matters for the copies of 0
// bytes.
QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// An independent digest from the command line tool, whose output starts with 64 hex digits. If the
// tool cannot run, the result is empty and no comparison with a real digest succeeds.
QString sha256sum(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("sha256sum"), { path });
    process.waitForFinished();
    return QString::fromLatin1(process.readAllStandardOutput().left(64));
}

// Finds temporary files by their name prefix, hidden ones included. One with another prefix would
// go unnoticed, so this pattern must follow the names the copy uses.
QStringList leftovers(const QString &folder)
{
    return QDir(folder).entryList({ QStringLiteral("sv-tmp-*") }, QDir::Files | QDir::Hidden | QDir::System);
}

// Sets a file's modification time to a whole second in the past.
void age(const QString &path, time_t seconds)
{
    const timespec times[2] = { { seconds, 0 }, { seconds, 0 } };
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

qint64 modified(const QString &path)
{
    // lstat describes a link itself, not the file it points to, matching how age sets dates. The
    // result is in nanoseconds, so a date that lost its fraction of a second would differ.
    struct stat status;
    ::lstat(QFile::encodeName(path).constData(), &status);
    return status.st_mtim.tv_sec * 1000000000LL + status.st_mtim.tv_nsec;
}

// The message of what the call threw, or "ok: <result>".
template <class Call> std::string outcome(Call call)
{
    // Any other exception type passes through and fails the test.
    try {
        return "ok: " + call().toStdString();
    } catch (const CullError &error) {
        return error.message().toStdString();
    } catch (const FileSystemError &error) {
        return error.message().toStdString();
    }
}

class VerifiedCopyTest : public ::testing::Test {
protected:
    // Hooks capture locals of the test body by reference, so one left installed would refer to
    // dead variables in the next test.
    void TearDown() override { Delivery::CopySteps::setHook({}); }

    QTemporaryDir dir;
    QString source = dir.filePath(QStringLiteral("a.jpg"));
    // Differs from the source name in case only, so a message shows which side failed: "a.jpg" is
    // the source, "A.jpg" the target.
    QString target = dir.filePath(QStringLiteral("out/A.jpg"));
    void SetUp() override { QDir().mkpath(dir.filePath(QStringLiteral("out"))); }
    QString out() const { return dir.filePath(QStringLiteral("out")); }
};

bool isRoot()
{
    return ::geteuid() == 0;
}

} // namespace

TEST_F(VerifiedCopyTest, DigestEqualsSha256sumAcrossTheBlockSize)
{
    // Empty, one byte, exactly 2 MiB and one byte more: the last leaves a single byte after a full
    // 2 MiB.
    for (const qint64 size : { qint64(0), qint64(1), 2 * mebibyte, 2 * mebibyte + 1 }) {
        write(source, bytes(size));
        EXPECT_EQ(Delivery::sha256(source), sha256sum(source)) << size << " bytes";
    }
    EXPECT_EQ(outcome([&] { return Delivery::sha256(dir.filePath(QStringLiteral("none.jpg"))); }),
        "none.jpg：文件不存在");
}

TEST_F(VerifiedCopyTest, CopiesAreExactDatedAndLeaveNoTemporaryFile)
{
    for (const qint64 size : { qint64(0), 3 * mebibyte + 5 }) {
        for (const bool strict : { true, false }) {
            SCOPED_TRACE(testing::Message() << size << " bytes, strict " << strict);
            // Without resuming, a target left by the previous round would make the copy fail.
            QFile::remove(target);
            write(source, bytes(size, char(size)));
            // A date far from now shows that the copy takes over the source's date instead of
            // getting its own.
            age(source, 1600000000);
            const QString result = Delivery::copyVerified(source, target, size, false, strict);
            // Strict copies return the digest, fast ones only the byte count, here "size:0" or
            // "size:3145733".
            EXPECT_EQ(result, strict ? sha256sum(source) : QStringLiteral("size:%1").arg(size));
            EXPECT_EQ(read(target), read(source));
            EXPECT_EQ(modified(target), modified(source));
            EXPECT_TRUE(leftovers(out()).isEmpty());
        }
    }
}

TEST_F(VerifiedCopyTest, AnExistingTargetCountsOnlyAsARegularFileEqualToTheSource)
{
    const QByteArray data = bytes(1000);
    write(source, data);
    const QString refused = "导出位置已有其他内容：A.jpg。";
    // Resuming is on, so a finished target may be accepted. Strict mode compares content, while
    // fast mode compares only the size: other bytes pass at 1000 but not at 999. A link is refused
    // in both modes, even though its content is identical.
    const struct {
        const char *what;
        QByteArray existing; // "->" makes a link to an identical file
        bool strict;
        std::string result; // "digest", "size", or the message
    } cases[] = {
        { "identical bytes, strict", data, true, "digest" },
        { "other bytes, strict", bytes(1000, 9), true, refused.toStdString() },
        { "other bytes of the same size, fast", bytes(1000, 9), false, "size" },
        { "another size, fast", bytes(999), false, refused.toStdString() },
        { "a link to an identical file, strict", "->", true, refused.toStdString() },
        { "a link to an identical file, fast", "->", false, refused.toStdString() },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Removes a link itself, not the twin file behind it.
        QFile::remove(target);
        if (c.existing == "->") {
            write(dir.filePath(QStringLiteral("twin")), data);
            ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("twin")), target));
        } else {
            write(target, c.existing);
            // An old date makes any rewriting or redating of the target visible below.
            age(target, 1500000000);
        }
        const QByteArray before = read(target);
        const qint64 date = modified(target);
        const std::string expected = c.result == "digest" ? "ok: " + sha256sum(source).toStdString()
            : c.result == "size"                          ? "ok: size:1000"
                                                          : c.result;
        EXPECT_EQ(
            outcome([&] { return Delivery::copyVerified(source, target, 1000, true, c.strict); }), expected);
        EXPECT_EQ(read(target), before);
        EXPECT_EQ(modified(target), date) << "the existing target is left untouched";
        EXPECT_TRUE(leftovers(out()).isEmpty());
    }
}

TEST_F(VerifiedCopyTest, WithoutResumingAnExistingTargetIsNeverReplaced)
{
    write(source, bytes(100));
    write(target, "theirs");
    for (const bool strict : { true, false }) {
        EXPECT_EQ(outcome([&] { return Delivery::copyVerified(source, target, 100, false, strict); }),
            "A.jpg：File exists");
        EXPECT_EQ(read(target), "theirs");
        EXPECT_TRUE(leftovers(out()).isEmpty());
    }
}

TEST_F(VerifiedCopyTest, AFailedStepLeavesNeitherTheTemporaryFileNorATarget)
{
    write(source, bytes(5 * mebibyte));
    // Changes one bit at 4 MiB, inside the 5 MiB file, and keeps the size, so only a comparison of
    // content can notice. peek does not move the position, so the write lands on the byte just
    // read.
    const auto flip = [](const QString &path) {
        QFile file(path);
        file.open(QIODevice::ReadWrite);
        file.seek(4 * mebibyte);
        const char byte = file.peek(1).at(0);
        file.write(QByteArray(1, char(byte ^ 0x20)));
    };
    const auto cut = [](const QString &path) { QFile::resize(path, 10); };
    const struct {
        const char *what;
        bool strict;
        Step step;
        int error; // injected at the step; 0: the step's file is changed instead
        std::function<void(const QString &)> change;
        std::string message;
    } cases[] = {
        { "a full disk mid-copy, strict", true, Step::write, ENOSPC, {}, "A.jpg：磁盘空间不足" },
        { "a full disk mid-copy, fast", false, Step::write, ENOSPC, {}, "A.jpg：磁盘空间不足" },
        { "a byte flipped before the check", true, Step::check, 0, flip, "复制校验失败：a.jpg。" },
        { "a copy cut short before the check", false, Step::check, 0, cut, "复制字节数校验失败：a.jpg。" },
        { "a failed move", true, Step::move, EIO, {}, "A.jpg：读写出错" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Counts the write steps of this case, so that a full disk strikes at the second one, when
        // the temporary file already exists.
        int writes = 0;
        Delivery::CopySteps::setHook([&](Step step, const QString &path) {
            if (step != c.step)
                return 0;
            if (c.change) {
                c.change(path);
                // Zero lets the copy go on, so its own check has to find the damage.
                return 0;
            }
            // The first write gives 1 < 2 and passes; the second gives 2 < 2, which is false, and
            // returns ENOSPC. For the move step the count is never touched and EIO is returned at
            // once.
            return step == Step::write && ++writes < 2 ? 0 : c.error;
        });
        EXPECT_EQ(
            outcome([&] { return Delivery::copyVerified(source, target, 5 * mebibyte, false, c.strict); }),
            c.message);
        EXPECT_FALSE(QFileInfo::exists(target));
        EXPECT_TRUE(leftovers(out()).isEmpty());
    }
}

TEST_F(VerifiedCopyTest, AnUnreadableSourceFailsBeforeAnythingIsCreated)
{
    EXPECT_EQ(
        outcome([&] { return Delivery::copyVerified(source, target, 0, false, true); }), "a.jpg：文件不存在");
    // Lists every entry, not just the temporary names, to show that nothing at all was created.
    EXPECT_EQ(QDir(out()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), QStringList());
    if (isRoot())
        GTEST_SKIP() << "running as root: permissions do not keep root from reading or writing";
    write(source, bytes(10));
    // With write permission alone, the owner can see the file but not open it for reading.
    QFile::setPermissions(source, QFileDevice::WriteOwner);
    EXPECT_EQ(outcome([&] { return Delivery::copyVerified(source, target, 10, false, true); }),
        "a.jpg：没有访问权限");
    EXPECT_EQ(QDir(out()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), QStringList());
}

TEST_F(VerifiedCopyTest, AReadOnlyDestinationFailsCleanly)
{
    if (isRoot())
        GTEST_SKIP() << "running as root: a read-only folder does not keep root from writing";
    write(source, bytes(10));
    // The folder can still be entered and listed, but no file can be created in it.
    QFile::setPermissions(out(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(outcome([&] { return Delivery::copyVerified(source, target, 10, false, true); }),
        "A.jpg：没有访问权限");
    // Restores writing so that the temporary folder can be removed with whatever is in it.
    QFile::setPermissions(out(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(QDir(out()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), QStringList());
}

// Runs `body` in a child process and returns what it wrote to the pipe, and how it ended.
template <class Body> std::pair<std::string, int> inChild(Body body)
{
    int pipeEnds[2];
    EXPECT_EQ(::pipe(pipeEnds), 0);
    // The child works on a copy of the memory, so hooks, signal settings and limits made there do
    // not reach the parent.
    const pid_t child = ::fork();
    // The child must leave through _exit: returning would run the rest of the test twice, and
    // destroying its copy of the fixture would delete the folder the parent still checks.
    if (child == 0) {
        ::close(pipeEnds[0]);
        const std::string text = body();
        [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], text.data(), text.size());
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    // The parent has closed its own write end by now; otherwise the loop below would never see the
    // end of the data. A child killed before writing gives an empty text.
    std::string text;
    char buffer[256];
    for (ssize_t count; (count = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, size_t(count));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return { text, status };
}

TEST_F(VerifiedCopyTest, AFileSizeLimitReadsAsAFullDisk)
{
    write(source, bytes(3 * mebibyte));
    for (const bool strict : { true, false }) {
        const auto [message, status] = inChild([&] {
            ::signal(SIGXFSZ, SIG_IGN);
            // The source is three times this limit, so the copy fails partway. As SIGXFSZ is
            // ignored, the write returns an error instead of ending the process. The hard limit is
            // lowered too, which an ordinary process cannot undo, hence the child.
            const rlimit limit { rlim_t(mebibyte), rlim_t(mebibyte) };
            ::setrlimit(RLIMIT_FSIZE, &limit);
            return outcome(
                [&] { return Delivery::copyVerified(source, target, 3 * mebibyte, false, strict); });
        });
        EXPECT_EQ(message, "A.jpg：磁盘空间不足") << "strict " << strict;
        EXPECT_FALSE(QFileInfo::exists(target));
        EXPECT_TRUE(leftovers(out()).isEmpty());
    }
}

TEST_F(VerifiedCopyTest, AKilledCopyLeavesNoFileAtTheFinalName)
{
    write(source, bytes(5 * mebibyte));
    for (const Step step : { Step::write, Step::check, Step::move }) {
        const auto [message, status] = inChild([&] {
            int writes = 0;
            Delivery::CopySteps::setHook([&](Step at, const QString &) {
                // Kills at the second write, when some data is already out, but at the first check
                // or move.
                if (at == step && (step != Step::write || ++writes == 2))
                    ::raise(SIGKILL);
                return 0;
            });
            return outcome([&] { return Delivery::copyVerified(source, target, 5 * mebibyte, false, true); });
        });
        // Proves that the chosen step was reached; if not, the message shows how the copy ended.
        EXPECT_TRUE(WIFSIGNALED(status)) << message;
        EXPECT_FALSE(QFileInfo::exists(target)) << int(step);
        // SIGKILL allows no cleanup, so a temporary file may remain. It is removed to give the
        // next round an empty folder.
        for (const QString &left : leftovers(out()))
            QFile::remove(QDir(out()).filePath(left));
    }
}
