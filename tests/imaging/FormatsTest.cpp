/*
 * Checks how files are told apart: by extension, by content, and by the first bytes of a raw
 * container. The tests are mostly tables whose rows are written to a temporary folder and then
 * opened, so name and content can contradict each other on purpose. Where no decodable picture is
 * needed, ftypBox() supplies just the header that names the brands.
 */
#include "imaging/ImageSource.h"
#include "imaging/RawPhotos.h"

#include "TestImages.h"

#include <QColorSpace>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Builds a file type box: four size bytes, "ftyp", a major brand of four characters, four zero
// bytes and the compatible brands. Just the last size byte is filled, so the box has to stay below
// 256 bytes; "mif1heic" gives 16 + 8 = 24. The 32 zeros after it are not counted in the size.
QByteArray ftypBox(const char *major, const QByteArray &compatible)
{
    QByteArray box;
    const int size = 16 + int(compatible.size());
    box += QByteArray("\0\0\0", 3) + char(size) + "ftyp" + major + QByteArray("\0\0\0\0", 4) + compatible;
    return box + QByteArray(32, '\0');
}

} // namespace

TEST(RawPhotosFormats, ExtensionsAreComparedWithoutCase)
{
    struct Case {
        const char *path;
        bool accepted, raw, jpeg;
    };
    // Raw and JPEG exclude each other, and HEIC, PNG, TIFF and WebP are accepted as neither. A dot
    // in a folder name gives a file no extension.
    const Case cases[] = {
        { "IMG_0001.CR3", true, true, false },
        { "a.NEF", true, true, false },
        { "b.Dng", true, true, false },
        { "x/y.arw", true, true, false },
        { "r.raf", true, true, false },
        { "p.IIQ", true, true, false },
        { "c.cr2", true, true, false },
        { "x.JPG", true, false, true },
        { "x.jpeg", true, false, true },
        { "x.heic", true, false, false },
        { "x.HEIF", true, false, false },
        { "x.png", true, false, false },
        { "x.tif", true, false, false },
        { "x.TIFF", true, false, false },
        { "x.webp", true, false, false },
        { "c.jpe", false, false, false },
        { "d.gif", false, false, false },
        { "e.bmp", false, false, false },
        { "noextension", false, false, false },
        { "folder.jpg/noextension", false, false, false },
        { "archive.tar.DNG", true, true, false },
    };
    for (const Case &c : cases) {
        const QString path = QString::fromUtf8(c.path);
        EXPECT_EQ(RawPhotos::accepts(path), c.accepted) << c.path;
        EXPECT_EQ(RawPhotos::isRaw(path), c.raw) << c.path;
        EXPECT_EQ(RawPhotos::isJPEG(path), c.jpeg) << c.path;
    }
    EXPECT_EQ(RawPhotos::extensions().size(), 7);
    EXPECT_EQ(RawPhotos::standardTypes().size(), 8u);
}

TEST(RawPhotosFormats, PathExtensionIsTheTextAfterTheLastDotOfTheName)
{
    EXPECT_EQ(RawPhotos::pathExtension("a/b.c/IMG.Final.JPG"), "jpg");
    EXPECT_EQ(RawPhotos::pathExtension("a/b.c/IMG"), "");
    EXPECT_EQ(RawPhotos::pathExtension("trailing."), "");
    EXPECT_EQ(RawPhotos::pathExtension("婚礼/照片.NEF"), "nef");
}

TEST(RawPhotosFormats, StandardTypeMatchesTheContentNotTheName)
{
    QTemporaryDir dir;
    const QImage picture = TestImages::quadrants(64, 48);
    struct Case {
        const char *name;
        QByteArray bytes;
        bool matches;
    };
    // The brands decide for HEIC and HEIF: mif1 alone is enough, while a major brand of avif is
    // refused although mif1 is among its compatible brands. Extensions of one family are
    // interchangeable, so HEIC content passes under .heif.
    const Case cases[] = {
        { "photo.jpg", TestImages::encoded(picture, "PNG"), false },
        { "photo.png", TestImages::jpeg(picture), false },
        { "real.JPEG", TestImages::jpeg(picture), true },
        { "real.png", TestImages::encoded(picture, "PNG"), true },
        { "real.tif", TestImages::encoded(picture, "TIFF"), true },
        { "real.webp", TestImages::encoded(picture, "WEBP"), true },
        { "camera.heic", TestImages::heic(picture), true },
        { "camera.heif", TestImages::heic(picture), true },
        { "plain.heic", ftypBox("mif1", "mif1"), true },
        { "compatible.heif", ftypBox("mif1", "mif1heic"), true },
        { "movie.heic", ftypBox("isom", "isommp41"), false },
        { "av1.heif", ftypBox("avif", "mif1avif"), false },
        { "photo.gif", QByteArray("GIF89a") + QByteArray(40, '\0'), false },
        { "garbage.jpg", QByteArray(100, 'x'), false },
        { "empty.jpg", QByteArray(), false },
    };
    for (const Case &c : cases) {
        const QString path = dir.filePath(QString::fromUtf8(c.name));
        TestImages::writeFile(path, c.bytes);
        const std::optional<ImageSource> source = ImageSource::open(path);
        // Opening succeeds even for garbage and for an empty file, so a false match below comes
        // from the type and not from a failed open.
        ASSERT_TRUE(source) << c.name;
        EXPECT_EQ(RawPhotos::matchesStandardType(path, *source), c.matches) << c.name;
    }
    // The type keeps the two apart even though both match the same extensions.
    EXPECT_EQ(ImageSource::fromData(TestImages::heic(picture)).type(), ImageType::heic);
    EXPECT_EQ(ImageSource::fromData(ftypBox("mif1", "mif1")).type(), ImageType::heif);
}

TEST(RawPhotosFormats, AHeicsColourProfileTagsItsBitmap)
{
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(QColor(40, 180, 60));
    const QByteArray p3 = QColorSpace(QColorSpace::DisplayP3).iccProfile();
    // The long side of 64 becomes 32 and the short side 24. The profile has to survive this
    // scaling; without one the bitmap stays untagged instead of being given a default colour
    // space.
    const std::optional<QImage> tagged = ImageSource::fromData(TestImages::heic(picture, p3)).thumbnail(32);
    ASSERT_TRUE(tagged);
    EXPECT_EQ(tagged->size(), QSize(32, 24));
    EXPECT_EQ(tagged->colorSpace(), QColorSpace(QColorSpace::DisplayP3));
    EXPECT_FALSE(ImageSource::fromData(TestImages::heic(picture)).thumbnail(32)->colorSpace().isValid());
}

TEST(RawPhotosFormats, ImageSourceOpensOnlyReadableFiles)
{
    QTemporaryDir dir;
    EXPECT_FALSE(ImageSource::open(dir.filePath("missing.jpg")));
    // A folder exists but can't be read as a file, so it is refused like a missing one.
    EXPECT_FALSE(ImageSource::open(dir.path()));
}

TEST(RawPhotosFormats, RecognizableContainerLooksAtTheFirstBytes)
{
    QTemporaryDir dir;
    struct Case {
        const char *name;
        QByteArray bytes;
        bool recognised;
    };
    // Twelve bytes are the minimum: "MM" with 9 more is refused, with 10 more accepted. The check
    // is coarse, as zeros may follow "MM" and a movie's brand passes too; a JPEG under a raw name
    // does not.
    const Case cases[] = {
        { "eleven.dng", QByteArray("MM") + QByteArray(9, '\0'), false },
        { "twelve.dng", QByteArray("MM") + QByteArray(10, '\0'), true },
        { "little.cr2", QByteArray("II*\0", 4) + QByteArray(60, '\x11'), true },
        { "fuji.raf", QByteArray("FUJIFILMCCD-RAW 0201"), true },
        { "iso.cr3", ftypBox("crx ", "crx isom"), true },
        { "movie.mp4", ftypBox("isom", "isommp41"), true },
        { "ftyp-late.cr3", QByteArray(" ftyp") + QByteArray(20, '\0'), false },
        { "jpeg.nef", QByteArray("\xFF\xD8\xFF\xE0") + QByteArray(40, '\0'), false },
        { "empty.arw", QByteArray(), false },
        { "random.cr2", QByteArray("\x13\x37\xC0\xDE random bytes that are not a container"), false },
    };
    for (const Case &c : cases) {
        const QString path = dir.filePath(QString::fromUtf8(c.name));
        TestImages::writeFile(path, c.bytes);
        EXPECT_EQ(RawPhotos::recognizableContainer(path), c.recognised) << c.name;
    }
    EXPECT_FALSE(RawPhotos::recognizableContainer(dir.filePath("missing.dng")));
}
