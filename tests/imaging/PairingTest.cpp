/*
 * Checks how a RAW file and a JPEG of the same shot are joined into one photo. The first test puts
 * pairs of Capture records to sameShot; the others make real files through Project, pass their
 * records with the project's root to pair, and compare the resulting list. A joined photo appears
 * under the JPEG's path with the RAW file as its companion, and files that do not pair stay as
 * they were. The Project must outlive the call to pair, since its folder goes with it.
 */
#include "imaging/Pairing.h"

#include "ExifFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using RawPhotos::Capture;
using RawPhotos::PairingPass;

// The two passes treat missing values differently. The strict pass refuses only on a
// contradiction, so a JPEG without any Exif still matches. The folder pass needs camera and date
// on both files. A JPEG that was not recognised is refused in both.
TEST(PairingSameShot, WhatTheFilesSayOfTheirShot)
{
    const auto cap
        = [](const char *camera, const char *serial, const char *timestamp, bool recognized = true) {
              return Capture { QString::fromUtf8(camera), QString::fromUtf8(serial),
                  QString::fromUtf8(timestamp), recognized };
          };
    // The timestamp is the date and the sub-seconds joined by a bar, so "|" has neither and "|12"
    // has sub-seconds without a date.
    const Capture shot = cap("x-t4", "123", "2024:05:18 14:03:27|12");
    struct Case {
        const char *name;
        Capture raw, jpeg;
        PairingPass pass;
        bool same;
    };
    // Sub-seconds contradict each other only when both files also have a date: 12 against 45 is
    // refused with two dates, but accepted when one file has only "|12".
    const Case cases[] = {
        { "same camera and time", shot, shot, PairingPass::strict, true },
        { "JPEG without any Exif", shot, cap("", "", "|"), PairingPass::strict, true },
        { "JPEG not recognised", shot, cap("x-t4", "123", "2024:05:18 14:03:27|12", false),
            PairingPass::strict, false },
        { "other date", shot, cap("x-t4", "123", "2024:05:18 14:03:28|12"), PairingPass::strict, false },
        { "other sub-seconds", cap("x-t4", "123", "2024:05:18 14:03:27|12"),
            cap("x-t4", "123", "2024:05:18 14:03:27|45"), PairingPass::strict, false },
        { "sub-seconds on one file only", shot, cap("x-t4", "123", "2024:05:18 14:03:27|"),
            PairingPass::strict, true },
        { "sub-seconds differ without a date on one", cap("x-t4", "123", "|12"),
            cap("x-t4", "123", "2024:05:18 14:03:27|45"), PairingPass::strict, true },
        { "other serial", shot, cap("x-t4", "999", "2024:05:18 14:03:27|12"), PairingPass::strict, false },
        { "other camera", shot, cap("r5", "123", "2024:05:18 14:03:27|12"), PairingPass::strict, false },
        { "serial on one file only", shot, cap("x-t4", "", "2024:05:18 14:03:27|12"), PairingPass::strict,
            true },
        { "folders: same camera and date", shot, shot, PairingPass::folder, true },
        { "folders: no camera", cap("", "", "2024:05:18 14:03:27|"), cap("", "", "2024:05:18 14:03:27|"),
            PairingPass::folder, false },
        { "folders: no date", cap("x-t4", "", "|"), cap("x-t4", "", "|"), PairingPass::folder, false },
        { "folders: JPEG without camera", shot, cap("", "", "2024:05:18 14:03:27|12"), PairingPass::folder,
            false },
        { "folders: other sub-seconds", shot, cap("x-t4", "123", "2024:05:18 14:03:27|45"),
            PairingPass::folder, false },
        { "folders: JPEG not recognised", shot, cap("x-t4", "123", "2024:05:18 14:03:27|12", false),
            PairingPass::folder, false },
    };
    // The expectation does not stop the loop, so the name tells which of the rows failed.
    for (const Case &c : cases)
        EXPECT_EQ(RawPhotos::sameShot(c.raw, c.jpeg, c.pass), c.same) << c.name;
}

namespace {

// An empty field means that its tag is not written at all.
struct Shot {
    std::string model, serial, date, subseconds;
};

// Files of a project folder, made on disk, with the list records the folder listing would give.
class Project {
public:
    // A JPEG with the shot's Exif; no Exif at all for an empty shot.
    InputPhoto jpeg(const QString &path, const Shot &shot = {}) { return picture(path, "JPEG", shot); }
    // A TIFF-based stand-in for a camera RAW file (it begins with the TIFF byte order "II").
    InputPhoto raw(const QString &path, const Shot &shot = {}) { return picture(path, "TIFF", shot); }
    // Writes the content as it is, for files that are not what their name says. The file is closed
    // before record() so that the size taken from disk is complete.
    InputPhoto bytes(const QString &path, const QByteArray &content)
    {
        const QString file = prepare(path);
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        return record(path);
    }
    QString root() const { return m_dir.path(); }

private:
    // Neither QFile nor QImage::save creates missing folders, so the parents are made first.
    QString prepare(const QString &path)
    {
        const QString file = m_dir.filePath(path);
        QDir().mkpath(QFileInfo(file).path());
        return file;
    }
    // Save, metadata, record, in this order: the save would overwrite the metadata, and the
    // metadata changes the size that the record holds.
    InputPhoto picture(const QString &path, const char *format, const Shot &shot)
    {
        const QString file = prepare(path);
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        EXPECT_TRUE(image.save(file, format));
        QList<ExifFixture::Entry> entries;
        // Only the first pair spells out its type; the braced ones after it are converted to that
        // type.
        for (const auto &[key, value] : { std::pair { "Exif.Image.Model", shot.model },
                 { "Exif.Photo.BodySerialNumber", shot.serial }, { "Exif.Photo.DateTimeOriginal", shot.date },
                 { "Exif.Photo.SubSecTimeOriginal", shot.subseconds } }) {
            if (!value.empty())
                entries.append({ key, value });
        }
        if (!entries.isEmpty())
            ExifFixture::write(file, entries);
        return record(path);
    }
    // The record keeps the path relative to the root, as pair() expects it. The time comes from a
    // counter, not from the disk: the first file gets 700000001, the next 700000002, so each
    // record of a project has its own.
    InputPhoto record(const QString &path)
    {
        const QFileInfo info(m_dir.filePath(path));
        return InputPhoto { path, info.size(), double(++m_clock), std::nullopt };
    }

    // Deletes the folder and its files together with the Project.
    QTemporaryDir m_dir;
    int m_clock = 700000000;
};

// Without serial and sub-seconds, model and date are all that two files of this shot have in
// common.
const Shot shot { "X-T4", "", "2024:05:18 14:03:27", "" };

// Turns a result into short text, "JPEG + RAW" for a joined photo and the bare path otherwise, so
// that order and pairing are compared at once.
QStringList paths(const QList<InputPhoto> &photos)
{
    QStringList list;
    for (const InputPhoto &p : photos)
        list.append(p.path + (p.rawCompanion ? QStringLiteral(" + ") + p.rawCompanion->path : QString()));
    return list;
}

} // namespace

TEST(Pairing, RawAndJpegInOneFolderBecomeOnePhoto)
{
    Project project;
    const InputPhoto cr2 = project.raw(QStringLiteral("IMG_0001.CR2"), shot);
    // The model is compared trimmed and without case.
    const InputPhoto jpg
        = project.jpeg(QStringLiteral("IMG_0001.JPG"), { " x-t4 ", "", "2024:05:18 14:03:27", "" });
    // Has a name of its own, so it must come through untouched.
    const InputPhoto png = project.jpeg(QStringLiteral("IMG_0002.png"));
    const auto result = RawPhotos::pair({ cr2, jpg, png }, project.root());
    ASSERT_EQ(result.size(), 2);
    EXPECT_EQ(result[0].path, jpg.path);
    // The companion carries the RAW file's own size and time, not those of the JPEG.
    EXPECT_EQ(result[0].rawCompanion, (OriginalFile { cr2.path, cr2.size, cr2.modified }));
    EXPECT_EQ(result[1], png);
}

TEST(Pairing, NamesMatchWithoutCaseButFoldersWithCase)
{
    Project project;
    // The last two differ only in the case of their folder. On a volume that ignores case both
    // land in one folder, where their different extensions keep them apart; pairing goes by the
    // paths as written.
    const QList<InputPhoto> files {
        project.raw(QStringLiteral("img_0001.cr2"), shot),
        project.jpeg(QStringLiteral("IMG_0001.jpg"), shot),
        project.raw(QStringLiteral("Day1/IMG_1.CR2"), shot),
        project.jpeg(QStringLiteral("day1/IMG_1.JPG"), shot),
    };
    EXPECT_EQ(paths(RawPhotos::pair(files, project.root())),
        QStringList({ "IMG_0001.jpg + img_0001.cr2", "Day1/IMG_1.CR2", "day1/IMG_1.JPG" }));
}

// With two JPEGs for one RAW file the choice would be arbitrary, so none is made and the list
// comes back unchanged.
TEST(Pairing, ThreeFilesOfOneNamePairNothing)
{
    Project project;
    const QList<InputPhoto> files { project.raw(QStringLiteral("IMG_1.CR2"), shot),
        project.jpeg(QStringLiteral("IMG_1.JPG"), shot), project.jpeg(QStringLiteral("IMG_1.jpeg"), shot) };
    EXPECT_EQ(RawPhotos::pair(files, project.root()), files);
}

TEST(Pairing, SiblingFormatFoldersPairWhenCameraAndDateAgree)
{
    Project project;
    // Has the date but no camera, which is too little for files in different folders.
    const Shot noModel { "", "", "2024:05:18 14:03:27", "" };
    const QList<InputPhoto> files {
        project.raw(QStringLiteral("a/RAW/IMG_1.CR2"), shot),
        project.jpeg(QStringLiteral("a/JPG/IMG_1.JPG"), shot),
        project.raw(QStringLiteral("b/raw/IMG_1.CR2"), noModel),
        project.jpeg(QStringLiteral("b/Jpeg/IMG_1.JPG"), noModel),
        project.raw(QStringLiteral("c/RAW/IMG_1.CR2"), shot),
        project.jpeg(QStringLiteral("c/IMG_1.JPG"), shot),
        project.raw(QStringLiteral("RAW/IMG_9.NEF"), shot),
        project.jpeg(QStringLiteral("JPEG/img_9.jpg"), shot),
    };
    // Folder a pairs. In b the folder names would fit in any case, but the model is missing. In c
    // the JPEG lies in the parent folder, not in a sibling format folder. The last pair shows that
    // the format folders may lie directly in the root and that file names still match without
    // case.
    EXPECT_EQ(paths(RawPhotos::pair(files, project.root())),
        QStringList({ "a/JPG/IMG_1.JPG + a/RAW/IMG_1.CR2", "b/raw/IMG_1.CR2", "b/Jpeg/IMG_1.JPG",
            "c/RAW/IMG_1.CR2", "c/IMG_1.JPG", "JPEG/img_9.jpg + RAW/IMG_9.NEF" }));
}

TEST(Pairing, UnreadableFilesNeverPair)
{
    Project project;
    QByteArray jpegBytes;
    {
        // The record's path is relative, so the root is put before it to open the file.
        QFile f(project.jpeg(QStringLiteral("probe.jpg"), shot).path.prepend(project.root() + u'/'));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        jpegBytes = f.readAll();
    }
    // Each name has one good half, so the refusal comes from the other. The renamed JPEG even
    // carries the same model and date as its partner, and the noise has no Exif, which by itself
    // would not prevent a strict match.
    const QList<InputPhoto> files {
        // A RAW file whose first bytes are no container the decoders know: a JPEG renamed.
        project.bytes(QStringLiteral("IMG_1.CR2"), jpegBytes),
        project.jpeg(QStringLiteral("IMG_1.JPG"), shot),
        // A JPEG that is only noise.
        project.raw(QStringLiteral("IMG_2.CR2"), shot),
        project.bytes(QStringLiteral("IMG_2.JPG"), QByteArray(600, 'x')),
        // A missing JPEG.
        project.raw(QStringLiteral("IMG_3.CR2"), shot),
        InputPhoto { QStringLiteral("IMG_3.JPG"), 10, 1, std::nullopt },
    };
    EXPECT_EQ(RawPhotos::pair(files, project.root()), files);
}

TEST(Pairing, CompanionsAreKeptWithoutRawFilesAndRecomputedWithThem)
{
    Project project;
    InputPhoto old = project.jpeg(QStringLiteral("IMG_5.JPG"), shot);
    // This companion is only a record; no such file is made on disk.
    old.rawCompanion = OriginalFile { QStringLiteral("IMG_5.CR2"), 1, 2 };
    const InputPhoto png = project.jpeg(QStringLiteral("IMG_6.png"));
    // Without any RAW file in the list there is nothing to pair anew, so an earlier companion
    // stays even though its file is not listed.
    EXPECT_EQ(RawPhotos::pair({ old, png }, project.root()), (QList<InputPhoto> { old, png }));

    const InputPhoto cr2 = project.raw(QStringLiteral("IMG_7.CR2"), shot);
    // One RAW file in the list, even of another name, makes pairing start afresh: IMG_5.CR2 is not
    // among the files, so the old companion is dropped, and IMG_7.CR2 stays alone.
    const auto result = RawPhotos::pair({ old, cr2 }, project.root());
    ASSERT_EQ(result.size(), 2);
    EXPECT_FALSE(result[0].rawCompanion);
    EXPECT_EQ(result[1], cr2);
}
