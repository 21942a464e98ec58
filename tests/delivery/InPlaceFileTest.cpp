/*
 * Exercises replacing and creating files on a real temporary folder, checking content,
 * permissions, extended attributes and leftovers. A replacement starts with read(), whose result
 * is handed to replace() so that a change made in between can be noticed. The step hook is called
 * as the write proceeds, and the tests use it to change the file, throw or kill the process at a
 * chosen step. In each of these cases the file must hold one complete content, never a mixture.
 */
#include "delivery/InPlaceFile.h"

#include "model/CullError.h"
#include "model/FileSystemError.h"
#include "model/FinderColor.h"
#include "platform/labels/FinderLabels.h"
#include "scan/Enumerate.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>

#include <sys/stat.h>
#include <sys/xattr.h>

namespace {

const QByteArray oldContent = "old bytes of the photographer's file";
// Differs from the old content in text and length, so a partial or mixed write equals neither.
const QByteArray newContent = "the complete new content, a little longer than the old one";

// Gives each test a folder of its own with one photo in it.
class InPlaceFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        write(path(), oldContent);
    }
    // The hook outlives a test, and those set here capture locals by reference, so it has to be
    // cleared before another test writes a file.
    void TearDown() override { InPlaceFile::setStepHook({}); }

    QString path(const QString &name = QStringLiteral("IMG_0001.jpg")) const
    {
        return m_folder.filePath(name);
    }

    // Truncates and writes the file directly, without InPlaceFile, so it can also play the part of
    // another program. A failed ASSERT leaves only this function, not the calling test.
    static void write(const QString &path, const QByteArray &content)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    static QByteArray content(const QString &path)
    {
        QFile file(path);
        // The marker equals none of the contents used, so a file that vanished fails the
        // comparison.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    QStringList temporaries() const
    {
        return QDir(m_folder.path()).entryList({ QStringLiteral("sv-tmp-*") }, QDir::Files | QDir::Hidden);
    }

    QTemporaryDir m_folder;
};

TEST_F(InPlaceFileTest, ReplacesKeepingPermissionsAndUserAttributes)
{
    const QByteArray native = QFile::encodeName(path());
    // Set before the replacement, so that the mode has to be carried over to the new file.
    ASSERT_EQ(::chmod(native.constData(), 0640), 0);
    FinderLabels::apply(FinderColor::green, path());
    ASSERT_EQ(::setxattr(native.constData(), "user.other.tag", "kept", 4, 0), 0);

    const InPlaceFile::Written written = InPlaceFile::replace(path(), InPlaceFile::read(path()), newContent);

    EXPECT_EQ(content(path()), newContent);
    struct stat status;
    ASSERT_EQ(::stat(native.constData(), &status), 0);
    // The mask drops the file type and keeps the permission and special bits.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(written.size, newContent.size());
    // The expected time is rebuilt from the file's own status after the write, nanoseconds
    // included, so the returned value must describe the file now in place.
    EXPECT_DOUBLE_EQ(
        written.modified, double(status.st_mtim.tv_sec) - 978307200.0 + status.st_mtim.tv_nsec / 1e9);
    // The attribute is stored as 4 bytes without a terminator; the zeroed buffer supplies it for
    // the string comparison.
    char value[16] = {};
    EXPECT_EQ(::getxattr(native.constData(), "user.other.tag", value, sizeof value), 4);
    EXPECT_STREQ(value, "kept");
    // With size 0 getxattr returns just the length, here 6 bytes for two characters of three bytes
    // each.
    EXPECT_EQ(::getxattr(native.constData(), "user.xdg.tags", nullptr, 0), QByteArray("绿色").size());
    EXPECT_TRUE(temporaries().isEmpty());
}

TEST_F(InPlaceFileTest, CreatesANewFileButNeverOverAnExistingOne)
{
    InPlaceFile::create(path(QStringLiteral("IMG_0002.xmp")), newContent);
    EXPECT_EQ(content(path(QStringLiteral("IMG_0002.xmp"))), newContent);

    // The refusal must leave the existing file's content alone and clean up after itself.
    EXPECT_THROW(InPlaceFile::create(path(), newContent), CullError);
    EXPECT_EQ(content(path()), oldContent);
    EXPECT_TRUE(temporaries().isEmpty());
}

// The refusal comes from read(), before there is anything to write. A link is refused even though
// its target is an ordinary writable file, and a file with mode 0444 is refused although it can be
// read.
TEST_F(InPlaceFileTest, RefusesWhatItMayNotWrite)
{
    ASSERT_TRUE(QFile::link(path(), path(QStringLiteral("link.jpg"))));
    ASSERT_TRUE(QDir(m_folder.path()).mkdir(QStringLiteral("folder.jpg")));
    write(path(QStringLiteral("locked.jpg")), oldContent);
    ASSERT_EQ(::chmod(QFile::encodeName(path(QStringLiteral("locked.jpg"))).constData(), 0444), 0);
    const struct {
        const char *name;
        std::string message;
    } cases[] = {
        { "link.jpg", "link.jpg：不是可写入的普通文件" },
        { "folder.jpg", "folder.jpg：不是可写入的普通文件" },
        { "locked.jpg", "locked.jpg：没有访问权限" },
        { "missing.jpg", "missing.jpg：文件不存在" },
    };
    for (const auto &refused : cases) {
        SCOPED_TRACE(refused.name);
        // Either error type is accepted; the message shown to the user is what is fixed.
        try {
            InPlaceFile::read(path(QString::fromUtf8(refused.name)));
            ADD_FAILURE() << "not refused";
        } catch (const CullError &error) {
            EXPECT_EQ(error.message().toStdString(), refused.message);
        } catch (const FileSystemError &error) {
            EXPECT_EQ(error.message().toStdString(), refused.message);
        }
    }
    EXPECT_EQ(content(path(QStringLiteral("locked.jpg"))), oldContent);
}

TEST_F(InPlaceFileTest, AFileChangedMeanwhileIsNotReplaced)
{
    const InPlaceFile::Original original = InPlaceFile::read(path());
    const QByteArray theirs = "written by another program in between";
    // The change happens at the verified step, after the new content has been prepared, so
    // replace() must still compare the file with the original after that point.
    InPlaceFile::setStepHook([&](InPlaceFile::Step step, const QString &) {
        if (step == InPlaceFile::Step::verified)
            write(path(), theirs);
    });
    try {
        InPlaceFile::replace(path(), original, newContent);
        ADD_FAILURE() << "not refused";
    } catch (const CullError &error) {
        EXPECT_EQ(error.message().toStdString(), "IMG_0001.jpg：同步期间文件已被改动，未写入");
    }
    EXPECT_EQ(content(path()), theirs);
    EXPECT_TRUE(temporaries().isEmpty());
}

TEST_F(InPlaceFileTest, AFailedStepLeavesTheFileAndNoTemporaryFile)
{
    // Only steps before the rename are listed, since after it the path already holds the new
    // content. Each round relies on the one before having left the old file in place.
    for (const InPlaceFile::Step failing : { InPlaceFile::Step::created, InPlaceFile::Step::written,
             InPlaceFile::Step::synced, InPlaceFile::Step::verified }) {
        SCOPED_TRACE(int(failing));
        InPlaceFile::setStepHook([&](InPlaceFile::Step step, const QString &) {
            if (step == failing)
                throw FileSystemError(QStringLiteral("IMG_0001.jpg"), EIO);
        });
        EXPECT_THROW(InPlaceFile::replace(path(), InPlaceFile::read(path()), newContent), FileSystemError);
        EXPECT_EQ(content(path()), oldContent);
        EXPECT_TRUE(temporaries().isEmpty());
    }
}

// The writer killed after each step: the file is its old or its complete new content, and a temporary
// file left behind is never listed as a photo.
TEST_F(InPlaceFileTest, AKilledWriterLeavesTheOldOrTheNewFile)
{
    // Forked, so that the child writes in this test's folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    // Listed in the order in which they happen.
    const InPlaceFile::Step steps[]
        = { InPlaceFile::Step::created, InPlaceFile::Step::written, InPlaceFile::Step::synced,
              InPlaceFile::Step::verified, InPlaceFile::Step::renamed, InPlaceFile::Step::folderSynced };
    for (const InPlaceFile::Step killed : steps) {
        SCOPED_TRACE(int(killed));
        // The rounds killed after the rename leave the new content, so each round starts afresh.
        write(path(), oldContent);
        // The block runs in the forked child, so the hook is set there only. SIGKILL can't be
        // caught, so no destructor or handler gets to clean up.
        EXPECT_EXIT(
            {
                InPlaceFile::setStepHook([&](InPlaceFile::Step step, const QString &) {
                    if (step == killed)
                        std::raise(SIGKILL);
                });
                InPlaceFile::replace(path(), InPlaceFile::read(path()), newContent);
            },
            testing::KilledBySignal(SIGKILL), "");
        // Relies on the enumerators being declared in the order of the steps.
        const bool renamed = killed >= InPlaceFile::Step::renamed;
        EXPECT_EQ(content(path()), renamed ? newContent : oldContent);
        // Leftovers of earlier rounds are still in the folder, and the listing must pass over them
        // too.
        const QList<InputPhoto> listed = Intake::enumerate(QUrl::fromLocalFile(m_folder.path()), false);
        ASSERT_EQ(listed.size(), 1);
        EXPECT_EQ(listed.first().path, QStringLiteral("IMG_0001.jpg"));
    }
    EXPECT_FALSE(temporaries().isEmpty()); // the kills before the rename did leave some
}

} // namespace
