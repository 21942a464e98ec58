/*
 * Runs RawPhotos::libRawPreview against small shell scripts that stand in for the decoder program,
 * and checks what a child is given and how a run can fail. A working script sends a ready TIFF to
 * its standard output, from which the picture is read. Bad exits, bad output, a cancelled caller
 * and a passed time or output limit must all end in no picture. Where a child would go on running
 * by itself, the script first notes its process id, so that the test can check that it is gone.
 */
#include "imaging/RawDecoderProcess.h"

#include "TestImages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>

using namespace std::chrono_literals;

namespace {

// Sets only the path and the time limit. The output limit and the cancelled callback keep their
// defaults unless a test sets them.
RawPhotos::RawDecoderProgram at(const QString &path, std::chrono::milliseconds limit = 30s)
{
    RawPhotos::RawDecoderProgram program;
    program.path = path;
    program.timeLimit = limit;
    return program;
}

// GoogleTest builds a new fixture for each test, so each has its own folder and names such as
// "pid" can be used again.
class RawDecoderProcessTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_tiff = m_dir.filePath("developed.tif");
        TestImages::writeFile(m_tiff, TestImages::encoded(TestImages::quadrants(300, 200), "TIFF"));
        // A leading dash, spaces and Chinese characters, so that the argument checks would notice
        // a name that was split or garbled.
        m_raw = m_dir.filePath("-婚礼 现场 0001.dng");
        TestImages::writeFile(m_raw, QByteArray("II*\0", 4) + QByteArray(60, '\0'));
    }

    // A stand-in for the decoder program: a shell script with the given body.
    QString script(const QString &name, const QString &body)
    {
        const QString path = m_dir.filePath(name);
        TestImages::writeFile(path, ("#!/bin/sh\n" + body + "\n").toUtf8());
        // The script can only be started with the execute bit, which writing the file does not
        // set.
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
        return path;
    }

    // Quotes a path for the shell so that spaces stay within one word. The path must not contain a
    // single quote itself.
    QString quoted(const QString &path) const { return "'" + path + "'"; }

    // The child that wrote its process id into `pidFile` was ended and reaped: no such process is left.
    static void expectGone(const QString &pidFile)
    {
        QFile file(pidFile);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const pid_t pid = pid_t(file.readAll().trimmed().toLongLong());
        // An empty file reads as 0, and kill with 0 would address the test's own process group
        // instead of the child.
        ASSERT_GT(pid, 0);
        // Signal 0 sends nothing and only asks whether the process exists. A child that ended but
        // was not reaped still counts as existing, so ESRCH shows both.
        EXPECT_EQ(::kill(pid, 0), -1);
        EXPECT_EQ(errno, ESRCH);
    }

    QTemporaryDir m_dir;
    QString m_tiff;
    QString m_raw;
};

} // namespace

TEST_F(RawDecoderProcessTest, ArgumentsEndWithTheAbsolutePathAsOneArgument)
{
    // A relative path goes in and the absolute one must come out. That one begins with a slash, so
    // the dash of the file name can't be read as an option.
    const QString relative = QDir::current().relativeFilePath(m_raw);
    EXPECT_EQ(RawPhotos::rawDecoderArguments(relative),
        QStringList(
            { "-h", "-w", "-q", "0", "-T", "-o", "1", "-Z", "-", QFileInfo(m_raw).absoluteFilePath() }));
}

TEST_F(RawDecoderProcessTest, TheProgramIsFoundBesideTheExecutable)
{
    // Only the path is compared; no program has to exist there.
    const QString expected = QDir(QCoreApplication::applicationDirPath()).filePath("bexa-raw-decode");
    EXPECT_EQ(RawPhotos::defaultRawDecoderPath(), expected);
}

TEST_F(RawDecoderProcessTest, ChildGetsExactArgumentsAndNullStandardStreams)
{
    const QString record = m_dir.filePath("record.txt");
    // Each argument gets its own line, so a split one would show as extra lines. readlink inherits
    // streams 0 and 2 of the script and prints where they lead; stream 1 is left out, as it
    // carries the picture.
    const QString program = script("recorder",
        QString("for a in \"$@\"; do printf '%s\\n' \"$a\" >> %1; done\n"
                "readlink /proc/self/fd/0 >> %1\n"
                "readlink /proc/self/fd/2 >> %1\n"
                "cat %2")
            .arg(quoted(record), quoted(m_tiff)));
    const std::optional<QImage> image = RawPhotos::libRawPreview(m_raw, 150, at(program));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(150, 100));

    QFile file(record);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    // Ten arguments and two streams make 12 lines. The script appends, so a second start of the
    // child would show as well.
    const QStringList expected
        = RawPhotos::rawDecoderArguments(m_raw) + QStringList { "/dev/null", "/dev/null" };
    EXPECT_EQ(lines, expected);
}

TEST_F(RawDecoderProcessTest, FailuresGiveNothing)
{
    struct Case {
        const char *name;
        QString program;
    };
    // Two of the scripts write the whole valid picture before they fail, so a readable output is
    // not enough: the child must also exit normally with code 0.
    const Case cases[] = {
        { "error exit with output", script("fails", QString("cat %1; exit 3").arg(quoted(m_tiff))) },
        { "empty output", script("silent", "exit 0") },
        { "output that is no picture", script("garbage", "echo not a tiff") },
        { "killed by a signal", script("crashes", QString("cat %1; kill -9 $$").arg(quoted(m_tiff))) },
        { "missing program", m_dir.filePath("absent") },
        { "a folder", m_dir.path() },
    };
    for (const Case &c : cases)
        EXPECT_FALSE(RawPhotos::libRawPreview(m_raw, 1280, at(c.program))) << c.name;

    // Written directly, because script() would add the execute bit. The body itself would deliver
    // a picture, so only the missing permission can be the cause.
    const QString notExecutable = m_dir.filePath("plain");
    TestImages::writeFile(notExecutable, QString("#!/bin/sh\ncat %1\n").arg(quoted(m_tiff)).toUtf8());
    EXPECT_FALSE(RawPhotos::libRawPreview(m_raw, 1280, at(notExecutable)));
}

TEST_F(RawDecoderProcessTest, ACancelledCallerStartsNoChild)
{
    const QString marker = m_dir.filePath("started");
    const QString program = script("marks", QString("touch %1; cat %2").arg(quoted(marker), quoted(m_tiff)));
    RawPhotos::RawDecoderProgram cancelled = at(program);
    cancelled.cancelled = [] { return true; };
    EXPECT_FALSE(RawPhotos::libRawPreview(m_raw, 1280, cancelled));
    EXPECT_FALSE(QFile::exists(marker));

    // The same program for a caller that goes on. It shows that the marker does appear once a
    // child starts, and it must come second, as the check above needs the marker absent.
    RawPhotos::RawDecoderProgram running = at(program);
    running.cancelled = [] { return false; };
    EXPECT_TRUE(RawPhotos::libRawPreview(m_raw, 1280, running));
    EXPECT_TRUE(QFile::exists(marker));
}

TEST_F(RawDecoderProcessTest, AChildOverTheTimeLimitIsEndedAndGivesNothing)
{
    // Left alone, this child delivers a picture after a second.
    const QString program = script("slow", QString("sleep 1; cat %1").arg(quoted(m_tiff)));
    // Both runs use the same script, so only the limit differs: 200 ms end within its sleep of one
    // second, 10 s do not.
    EXPECT_FALSE(RawPhotos::libRawPreview(m_raw, 1280, at(program, 200ms)));
    EXPECT_TRUE(RawPhotos::libRawPreview(m_raw, 1280, at(program, 10s)));
}

TEST_F(RawDecoderProcessTest, AChildThatIgnoresTerminationIsKilled)
{
    const QString pidFile = m_dir.filePath("pid");
    // An ignored signal stays ignored across exec, so sleep doesn't react to TERM either. exec
    // also keeps the process id, so the id in the file is that of sleep.
    const QString program
        = script("stubborn", QString("trap '' TERM; echo $$ > %1; exec sleep 60").arg(quoted(pidFile)));
    // The limit must leave the shell time to write its process id first, or expectGone finds no
    // file.
    EXPECT_FALSE(RawPhotos::libRawPreview(m_raw, 1280, at(program, 300ms)));
    expectGone(pidFile);
}

TEST_F(RawDecoderProcessTest, AChildWritingPastTheOutputLimitIsEndedAndGivesNothing)
{
    const qint64 size = QFileInfo(m_tiff).size();
    RawPhotos::RawDecoderProgram program = at(script("develops", QString("cat %1").arg(quoted(m_tiff))));
    // The limit is inclusive: an output of exactly this many bytes passes, and with a limit one
    // byte lower the same output fails.
    program.outputLimit = size;
    EXPECT_TRUE(RawPhotos::libRawPreview(m_raw, 1280, program));
    program.outputLimit = size - 1;
    EXPECT_FALSE(RawPhotos::libRawPreview(m_raw, 1280, program));

    // A runaway decoder: without the limit it would fill the memory until the time limit.
    const QString pidFile = m_dir.filePath("pid");
    RawPhotos::RawDecoderProgram endless
        = at(script("endless", QString("echo $$ > %1; exec cat /dev/zero").arg(quoted(pidFile))));
    // 1048576 bytes, which cat passes long before the default time limit of 30 s, so it is the
    // output limit that ends the child.
    endless.outputLimit = 1 << 20;
    EXPECT_FALSE(RawPhotos::libRawPreview(m_raw, 1280, endless));
    expectGone(pidFile);
}
