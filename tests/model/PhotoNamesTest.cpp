/*
 * Pins how a photo's export path, display name and stem follow from its stored path and from the
 * job's renamed stems, a map keyed by the photo's full path, extension included. The other tests
 * cover which stems are valid, which look folder a path falls in, and the order in which a photo's
 * original files are listed. Jobs and photos are built inside each test, so no state passes
 * between them.
 */
#include "QtPrinters.h"

#include "model/CullError.h"
#include "model/PhotoNames.h"
#include "model/PhotoOriginals.h"
#include "model/WeddingJob.h"

#include <gtest/gtest.h>

namespace {

Photo photo(const char *path)
{
    Photo p;
    p.path = path;
    return p;
}

} // namespace

TEST(PhotoNames, ARenamedPhotoAndItsCompanionShareTheStem)
{
    WeddingJob job;
    job.renamedStems = std::map<QString, QString> { { "sub/DSC_1.NEF", "Bride" }, { "NOEXT", "Groom" } };
    const Photo raw = photo("sub/DSC_1.NEF");
    EXPECT_EQ(exportPath(job, raw), "sub/Bride.NEF");
    // The stem is looked up under the raw photo's path. sub/DSC_1.JPG has no entry of its own, yet
    // it becomes Bride and keeps its folder and its own extension.
    EXPECT_EQ(exportPath(job, raw, QString("sub/DSC_1.JPG")), "sub/Bride.JPG");
    EXPECT_EQ(displayName(job, raw), "Bride.NEF");
    EXPECT_EQ(fileStem(job, raw), "Bride");
    EXPECT_EQ(filename(raw), "DSC_1.NEF");

    const Photo bare = photo("NOEXT");
    // A path without a dot has no extension to put back, so the new stem is the whole name.
    EXPECT_EQ(exportPath(job, bare), "Groom");
    EXPECT_EQ(displayName(job, bare), "Groom");

    // The dot in the folder name must not be taken for the start of the extension.
    const Photo untouched = photo("a.b/IMG_1.CR3");
    EXPECT_EQ(exportPath(job, untouched, QString("a.b/IMG_1.JPG")), "a.b/IMG_1.JPG");
    EXPECT_EQ(displayName(job, untouched), "IMG_1.CR3");
    EXPECT_EQ(fileStem(job, untouched), "IMG_1");
}

TEST(PhotoNames, AnInvalidStoredStemIsRefusedOnExport)
{
    WeddingJob job;
    job.renamedStems = std::map<QString, QString> { { "sub/DSC_1.NEF", "a:b" } };
    try {
        exportPath(job, photo("sub/DSC_1.NEF"));
        // FAIL returns from the test, so a missing exception can't pass unnoticed. The expected
        // message names the original file rather than the refused stem.
        FAIL() << "an invalid stem was exported";
    } catch (const CullError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("照片名称无效：DSC_1.NEF"));
    }
}

TEST(PhotoNames, ValidNameStems)
{
    // The limit of 240 counts UTF-8 bytes, so 80 three-byte characters fit and one more letter
    // makes 241.
    const struct {
        QString stem;
        bool valid;
    } cases[] = {
        { "Bride 01", true }, { QString(240, u'a'), true }, { QString(241, u'a'), false },
        { QString(80, QChar(0x5A5A)), true }, // 240 bytes of a three-byte character
        { QString(80, QChar(0x5A5A)) + u'a', false }, { "", false }, { ".hidden", false }, { "a.b", true },
        { " lead", true }, // not trimmed
        { "a/b", false }, { "a:b", false }, { "a\\b", false }, { "a\tb", false }, { "a\nb", false },
        { QStringLiteral("a\u200Bb"), false }, // a format character
    };
    for (const auto &c : cases)
        EXPECT_EQ(isValidNameStem(c.stem), c.valid) << c.stem.toStdString();
}

TEST(PhotoNames, LookFolderIsAWholeLeadingFolder)
{
    WeddingJob job;
    EXPECT_EQ(look(job, "Look1/a.jpg"), std::nullopt);
    job.lookFolders = QList<QString> { "Look1", "Look10", "Look10/sub", "set/Look2" };
    // Look1 is listed earlier and is a textual prefix of this path, but a match has to end at a
    // slash.
    EXPECT_EQ(look(job, "Look10/a.jpg"), QString("Look10"));
    EXPECT_EQ(look(job, "Look10/sub/a.jpg"), QString("Look10")); // the first listed folder wins
    EXPECT_EQ(look(job, "Look1/a.jpg"), QString("Look1"));
    EXPECT_EQ(look(job, "set/Look2/a.jpg"), QString("set/Look2"));
    EXPECT_EQ(look(job, "Look2/a.jpg"), std::nullopt);
    // A path equal to the folder name has nothing inside the folder, so it has no look.
    EXPECT_EQ(look(job, "Look1"), std::nullopt);
}

TEST(PhotoOriginals, OwnFileThenCompanion)
{
    Photo p = photo("sub/IMG_1.CR3");
    p.size = 30;
    p.modified = 12.5;
    EXPECT_EQ(originals(p), (QList<OriginalFile> { { "sub/IMG_1.CR3", 30, 12.5 } }));
    EXPECT_EQ(formatLabel(p), "CR3");

    p.rawCompanion = OriginalFile { "sub/IMG_1.jpg", 5, 13 };
    EXPECT_EQ(
        originals(p), (QList<OriginalFile> { { "sub/IMG_1.CR3", 30, 12.5 }, { "sub/IMG_1.jpg", 5, 13 } }));
    // The label takes the companion's extension in capitals, jpg becoming JPG.
    EXPECT_EQ(formatLabel(p), "CR3 + JPG");
}
