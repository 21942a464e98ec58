/*
 * Checks how leftover temporary files are recognised and removed. A name has to fit one of two
 * exact patterns, and the entry has to be a regular file older than a given moment, before it may
 * go. The tests work on real folders, opened as descriptors, with entry names relative to them.
 * Age is shifted by passing a later moment, not by changing the files.
 */
#include "model/TemporaryFiles.h"

#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

using TemporaryFiles::Pattern;

const QString uuid = QStringLiteral("0F8E2B1C-3D4A-4B5C-9E6F-A1B2C3D4E5F6");

void write(const QString &path, const QByteArray &data = "x")
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// Uses the same clock as the code under test, so the shifted moment can be compared with file
// times without an offset between two clocks.
timespec secondsFromNow(int seconds)
{
    timespec time = TemporaryFiles::clockNow();
    time.tv_sec += seconds;
    return time;
}

} // namespace

TEST(TemporaryFiles, NamesAreRecognisedOnlyByTheirExactPattern)
{
    EXPECT_TRUE(TemporaryFiles::matches(Pattern::folder, TemporaryFiles::folderName()));
    EXPECT_TRUE(
        TemporaryFiles::matches(Pattern::beside, TemporaryFiles::besideName(QStringLiteral("a.json"))));
    // No name fits both patterns. The UUID has to be complete, 36 characters, and end the name: 35
    // characters, a "~" or ".jpg" after it are all refused.
    const struct {
        QString name;
        bool beside, folder;
    } cases[] = {
        { "project-library.json.tmp-" + uuid, true, false },
        { "sv-tmp-" + uuid, false, true },
        { "sv-tmp-" + uuid.toLower(), false, false }, // we write upper case only
        { "sv-tmp-" + uuid + ".jpg", false, false },
        { "x.sv-tmp-" + uuid, false, false },
        { ".tmp-" + uuid, false, false }, // no name before it
        { "x.tmp-notes", false, false },
        { "x.tmp-" + uuid.left(35), false, false },
        { "x.tmp-" + uuid + "~", false, false },
        { "IMG_0001.JPG", false, false },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(TemporaryFiles::matches(Pattern::beside, c.name), c.beside) << c.name.toStdString();
        EXPECT_EQ(TemporaryFiles::matches(Pattern::folder, c.name), c.folder) << c.name.toStdString();
    }
}

TEST(TemporaryFiles, OnlyOurOwnRegularFilesOlderThanTheRunAreRemoved)
{
    QTemporaryDir dir, outside;
    const QString target = outside.filePath(QStringLiteral("mine.jpg"));
    write(target, "the photographer's");
    const QString stale = "sv-tmp-" + uuid;
    const QString besideStale = "a.json.tmp-" + uuid;
    write(dir.filePath(stale));
    write(dir.filePath(besideStale));
    write(dir.filePath(QStringLiteral("x.tmp-notes")));
    write(dir.filePath("sv-tmp-" + uuid.toLower()));
    // Replacing the first digit keeps the name valid and distinct, so the link here and the folder
    // below can only be spared for what they are, not for their names.
    ASSERT_TRUE(QFile::link(target, dir.filePath("sv-tmp-1" + uuid.mid(1))));
    ASSERT_TRUE(QDir(dir.path()).mkdir("sv-tmp-2" + uuid.mid(1)));

    const int folder = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    // Taken once, before anything is removed, so both passes see the same names and the final
    // count has a fixed base.
    const QStringList names
        = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    // Younger than the run (made after it started): every writer of a run removes its own, so these
    // may still be at work.
    for (const QString &name : names) {
        EXPECT_FALSE(TemporaryFiles::removeIfLeftover(folder, name, Pattern::folder)) << name.toStdString();
        EXPECT_FALSE(TemporaryFiles::removeIfLeftover(folder, name, Pattern::beside)) << name.toStdString();
    }
    // As a later run sees them: only the two of their own pattern go.
    const timespec later = secondsFromNow(10);
    QStringList removed;
    for (const QString &name : names) {
        if (TemporaryFiles::removeIfLeftover(folder, name, Pattern::folder, later))
            removed.append(name + " (folder)");
        if (TemporaryFiles::removeIfLeftover(folder, name, Pattern::beside, later))
            removed.append(name + " (beside)");
    }
    ::close(folder);
    // Sorted so that the comparison doesn't depend on the order in which the folder was listed.
    removed.sort();
    EXPECT_EQ(removed, QStringList({ besideStale + " (beside)", stale + " (folder)" }));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size(),
        names.size() - 2);
    QFile kept(target);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("the photographer's")) << "a link is never followed";
}

TEST(TemporaryFiles, TheRunStartedBeforeAnythingItWrites)
{
    QTemporaryDir dir;
    write(dir.filePath(QStringLiteral("new")));
    const int folder = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY);
    EXPECT_FALSE(TemporaryFiles::isOlder(folder, QStringLiteral("new"), TemporaryFiles::runStart()));
    EXPECT_TRUE(TemporaryFiles::isOlder(folder, QStringLiteral("new"), secondsFromNow(10)));
    // A file whose time can't be read counts as not older, so it would not be taken for a
    // leftover.
    EXPECT_FALSE(TemporaryFiles::isOlder(folder, QStringLiteral("missing"), secondsFromNow(10)));
    ::close(folder);
}
