/*
 * Builds small folder trees on disk and checks what Intake::enumerate lists from them: which
 * files, in which order, with what size and time. SourceFolder creates the tree and gives its URL,
 * the second argument of enumerate decides whether subfolders are walked, and pathsOf reduces the
 * result to paths relative to the root, so that whole lists can be compared at once.
 */
#include "scan/Enumerate.h"

#include "model/CullError.h"

#include "ExifFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct SourceFolder {
    QTemporaryDir dir;

    // Returns void because ASSERT_TRUE leaves the function with a plain return; a failed open
    // therefore ends this helper but not the calling test.
    void file(const QString &relative, const QByteArray &content = "data")
    {
        const QString path = dir.filePath(relative);
        // Creates missing parents, so a name such as "day1/deep/x.nef" works without preparing its
        // folders.
        QDir().mkpath(QFileInfo(path).path());
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
    }

    QUrl url() const { return QUrl::fromLocalFile(dir.path() + QLatin1Char('/')); }
};

QList<QString> pathsOf(const QList<InputPhoto> &inputs)
{
    QList<QString> paths;
    for (const InputPhoto &input : inputs)
        paths.append(input.path);
    return paths;
}

} // namespace

TEST(Enumerate, EmptyFolderGivesAnEmptyList)
{
    SourceFolder source;
    EXPECT_TRUE(Intake::enumerate(source.url(), true).isEmpty());
}

TEST(Enumerate, WalksWhatThePhotographerWouldExpectInNaturalOrder)
{
    SourceFolder source;
    // Folders starting with 照片交付- or 婚礼交付- are left out, at the root and deeper, while 我的照片交付-备份
    // has the same text in the middle and is walked.
    for (const char *name : { "IMG_10.JPG", "IMG_2.jpg", "notes.txt", ".hidden.jpg", ".cache/a.jpg",
             "day1/IMG_1.CR3", "day1/deep/x.nef", "照片交付-20240518/out.jpg", "day1/婚礼交付-a/out.jpg",
             "我的照片交付-备份/keep.jpg" })
        source.file(QString::fromUtf8(name));

    // Numbers compare by value, so 2 comes before 10, and an upper-case ending still counts as a
    // photo.
    EXPECT_EQ(pathsOf(Intake::enumerate(source.url(), false)),
        (QList<QString> { QStringLiteral("IMG_2.jpg"), QStringLiteral("IMG_10.JPG") }));
    // Letter case doesn't affect the order: "deep" precedes "IMG_1", though by byte value 'I' (73)
    // would come before 'd' (100).
    EXPECT_EQ(pathsOf(Intake::enumerate(source.url(), true)),
        (QList<QString> { QStringLiteral("day1/deep/x.nef"), QStringLiteral("day1/IMG_1.CR3"),
            QStringLiteral("IMG_2.jpg"), QStringLiteral("IMG_10.JPG"),
            QStringLiteral("我的照片交付-备份/keep.jpg") }));
}

TEST(Enumerate, RecordsSizeAndModificationTime)
{
    SourceFolder source;
    source.file(QStringLiteral("a.jpg"), QByteArray(1234, 'x'));
    const QList<InputPhoto> inputs = Intake::enumerate(source.url(), false);
    ASSERT_EQ(inputs.size(), 1);
    EXPECT_EQ(inputs[0].size, 1234);
    // Qt gives milliseconds since 1970, while modified counts seconds from 2001-01-01 UTC, hence
    // the division and the offset.
    const double expected
        = QFileInfo(source.dir.filePath(QStringLiteral("a.jpg"))).lastModified().toMSecsSinceEpoch() / 1000.0
        - 978307200;
    EXPECT_NEAR(inputs[0].modified, expected, 0.002);
    EXPECT_FALSE(inputs[0].rawCompanion);
}

TEST(Enumerate, SymbolicLinksAreNeitherListedNorFollowedButALinkedRootIsResolved)
{
    SourceFolder source;
    source.file(QStringLiteral("real/a.jpg"));
    QTemporaryDir elsewhere;
    QFile::link(
        source.dir.filePath(QStringLiteral("real/a.jpg")), source.dir.filePath(QStringLiteral("link.jpg")));
    QFile::link(
        source.dir.filePath(QStringLiteral("real")), source.dir.filePath(QStringLiteral("linked-folder")));
    // Following linked-folder would list the same picture again as linked-folder/a.jpg.
    EXPECT_EQ(
        pathsOf(Intake::enumerate(source.url(), true)), QList<QString> { QStringLiteral("real/a.jpg") });

    const QString linkedRoot = elsewhere.filePath(QStringLiteral("root"));
    ASSERT_TRUE(QFile::link(source.dir.filePath(QStringLiteral("real")), linkedRoot));
    EXPECT_EQ(pathsOf(Intake::enumerate(QUrl::fromLocalFile(linkedRoot), true)),
        QList<QString> { QStringLiteral("a.jpg") });
}

TEST(Enumerate, FolderThatCannotBeOpenedFails)
{
    SourceFolder source;
    source.file(QStringLiteral("file.jpg"));
    for (const QString &root :
        { source.dir.filePath(QStringLiteral("missing")), source.dir.filePath(QStringLiteral("file.jpg")) }) {
        try {
            Intake::enumerate(QUrl::fromLocalFile(root), true);
            // Reached when enumerate returns instead of throwing; the streamed path tells which of
            // the two roots did so.
            ADD_FAILURE() << root.toStdString();
        } catch (const CullError &error) {
            EXPECT_EQ(
                error.message(), QStringLiteral("无法打开底片文件夹。请确认 NAS 仍已挂载，并检查读取权限。"));
        }
    }
}

TEST(Enumerate, RawAndJpegOfOneShotBecomeOneEntryInTheJpegsPlace)
{
    SourceFolder source;
    const QList<ExifFixture::Entry> shot = { { "Exif.Image.Model", std::string("X-T4") },
        { "Exif.Photo.DateTimeOriginal", std::string("2024:05:18 14:03:27") } };
    // The RAF holds TIFF data, and the format is passed explicitly because Qt can't derive one
    // from that ending. Both files get the same model and capture time, as a camera's pair would.
    for (const auto &[name, format] : { std::pair { "IMG_0002.RAF", "TIFF" }, { "IMG_0002.JPG", "JPEG" } }) {
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString file = source.dir.filePath(QString::fromLatin1(name));
        ASSERT_TRUE(image.save(file, format));
        ExifFixture::write(file, shot);
    }
    source.file(QStringLiteral("IMG_0010.JPG"));
    source.file(QStringLiteral("IMG_0001.JPG"));
    const QList<InputPhoto> inputs = Intake::enumerate(source.url(), false);
    EXPECT_EQ(pathsOf(inputs),
        (QList<QString> { QStringLiteral("IMG_0001.JPG"), QStringLiteral("IMG_0002.JPG"),
            QStringLiteral("IMG_0010.JPG") }));
    ASSERT_TRUE(inputs[1].rawCompanion);
    EXPECT_EQ(inputs[1].rawCompanion->path, QStringLiteral("IMG_0002.RAF"));
}
