/*
 * Checks that a sync changes a JPEG's XMP segment and nothing else. dressed() takes a photo with
 * Exif from withExif() and splices further segments and a second picture around it, and synced()
 * runs the real sync on a copy in a temporary folder. The test then compares input and output in
 * three ways: the raw bytes outside XMP, the metadata as Exiv2 reads it, and the second picture
 * found through its stored offset. The positions in multiPicture(), dressed() and secondPicture()
 * depend on one another and have to be changed together.
 */
#include "delivery/InPlaceXMPSync.h"
#include "delivery/JPEGXMPInjector.h"

#include "imaging/ByteReader.h"
#include "imaging/JpegMarkers.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QUrl>

#include <exiv2/exiv2.hpp>
#include <gtest/gtest.h>

#include <map>
#include <string>

// A real photograph dressed as a camera and an editor leave it (JFIF, Exif with a thumbnail, an ICC
// profile, a multi-picture segment with a second picture after the end of the image, Photoshop IPTC,
// Adobe's APP14, a comment, a padded XMP packet), synced in place and read back by Exiv2.
namespace {

// Starts with the highest byte: the value 14 in two bytes gives 0x00 0x0E.
QByteArray bigEndian(quint32 value, int bytes)
{
    QByteArray data;
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8)
        data.append(char((value >> shift) & 0xFF));
    return data;
}

QByteArray segment(int marker, const QByteArray &content)
{
    return QByteArray(1, char(0xFF)) + char(marker) + bigEndian(quint32(content.size() + 2), 2) + content;
}

QByteArray encoded(const QImage &image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 85);
    return data;
}

QByteArray photograph()
{
    QFile file(QStringLiteral(SV_FIXTURES_DIR "/faces/astronaut.jpg"));
    // EXPECT and not ASSERT, because the function returns a value. If the file is missing, the
    // test goes on with empty data and fails further down.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// The photograph with Exif tags and a thumbnail written by Exiv2.
QByteArray withExif(const QByteArray &jpeg)
{
    auto image
        = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte *>(jpeg.constData()), jpeg.size());
    // Reads what the file already holds, so that writeMetadata() adds to it instead of putting the
    // new tags in its place.
    image->readMetadata();
    Exiv2::ExifData &exif = image->exifData();
    exif["Exif.Image.Make"] = "Sorvani Test";
    exif["Exif.Image.Model"] = "Fixture One";
    exif["Exif.Photo.DateTimeOriginal"] = "2024:05:01 10:00:00";
    exif["Exif.Photo.FNumber"] = Exiv2::Rational(28, 10);
    const QByteArray thumbnail = encoded(QImage::fromData(jpeg).scaled(64, 64));
    Exiv2::ExifThumb(exif).setJpegThumbnail(
        reinterpret_cast<const Exiv2::byte *>(thumbnail.constData()), thumbnail.size());
    image->writeMetadata();
    Exiv2::BasicIo &io = image->io();
    // read() goes on from the current position, so without the step back to the start the copy
    // would be incomplete.
    io.seek(0, Exiv2::BasicIo::beg);
    const Exiv2::DataBuf buffer = io.read(long(io.size()));
    // Copies the bytes, since the buffer is released when the function returns.
    return QByteArray(reinterpret_cast<const char *>(buffer.pData_), buffer.size_);
}

// The end of the last APP0 or APP1 segment: where the editor's segments go.
qint64 afterApplicationHeaders(const QByteArray &jpeg)
{
    // Just after the two bytes of the start-of-image marker, which is the answer if there is no
    // such segment. Otherwise the last match of the walk wins.
    qint64 end = 2;
    ByteReader bytes(jpeg);
    JpegMarkers::walk(bytes, 0, JpegMarkers::Extent::header, [&](const JpegMarkers::Segment &segment) {
        if (segment.marker == 0xE0 || segment.marker == 0xE1)
            end = segment.end;
    });
    return end;
}

// The 2048 spaces and the city aren't the sync's business. The test looks for both afterwards to
// show that the packet was edited and not replaced.
const QByteArray paddedPacket
    = "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
      "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n <rdf:RDF "
      "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
      "  <rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\"\n"
      "    xmlns:photoshop=\"http://ns.adobe.com/photoshop/1.0/\"\n"
      "    xmp:Rating=\"2\" photoshop:City=\"Hangzhou\"/>\n"
      " </rdf:RDF>\n</x:xmpmeta>\n"
    + QByteArray(2048, ' ') + "\n<?xpacket end=\"w\"?>";

// The multi-picture segment pointing at a second picture `offset` bytes after its own byte-order mark.
QByteArray multiPicture(quint32 firstSize, quint32 secondSize, quint32 offset)
{
    // Two entries of 16 bytes each: attributes, size, offset and four bytes left at zero. The
    // first picture has offset 0, and just the second one's offset is filled in.
    const QByteArray entries = bigEndian(0x20030000, 4) + bigEndian(firstSize, 4) + bigEndian(0, 4)
        + bigEndian(0, 4) + bigEndian(0x00020002, 4) + bigEndian(secondSize, 4) + bigEndian(offset, 4)
        + bigEndian(0, 4);
    // The directory starts at 8 and takes 2 bytes for the count, 3 times 12 for the tags and 4 for
    // the next directory: 8 + 42 = 50, the position given for the entries. Their length is 2 times
    // 16 = 32. Another tag would move the entries by 12.
    const QByteArray ifd = bigEndian(3, 2) + bigEndian(0xB000, 2) + bigEndian(7, 2) + bigEndian(4, 4) + "0100"
        + bigEndian(0xB001, 2) + bigEndian(4, 2) + bigEndian(1, 4) + bigEndian(2, 4) + bigEndian(0xB002, 2)
        + bigEndian(7, 2) + bigEndian(32, 4) + bigEndian(50, 4) + bigEndian(0, 4);
    return segment(0xE2, QByteArray("MPF\0MM\0\x2A", 8) + bigEndian(8, 4) + ifd + entries);
}

struct Fixture {
    QByteArray data;
    QByteArray second; // the picture stored after the end of the image
};

Fixture dressed(bool withPacket)
{
    const QByteArray base = withExif(photograph());
    const qint64 split = afterApplicationHeaders(base);
    const QByteArray icc = segment(
        0xE2, QByteArray("ICC_PROFILE\0\x01\x01", 14) + QColorSpace(QColorSpace::SRgb).iccProfile());
    // 3 + 2 + 14 = 19 bytes. A Photoshop resource is padded to an even length, so the block below
    // gets one zero byte after it, which the stated size leaves out.
    const QByteArray iptc = QByteArray("\x1C\x02\x78", 3) + bigEndian(14, 2) + "Test caption 1";
    const QByteArray photoshop = segment(0xED,
        QByteArray("Photoshop 3.0\0008BIM\x04\x04\0\0", 22) + bigEndian(quint32(iptc.size()), 4) + iptc
            + QByteArray(iptc.size() % 2, '\0'));
    const QByteArray adobe = segment(0xEE, QByteArray("Adobe\0\x64\0\0\0\0\x01", 12));
    const QByteArray comment = segment(0xFE, "written by the fixture");
    const QByteArray xmp
        = withPacket ? segment(0xE1, JPEGXMPInjector::xmpHeader() + paddedPacket) : QByteArray();

    Fixture fixture;
    fixture.second = encoded(QImage::fromData(base).scaled(40, 40));
    // The XMP segment comes before the multi-picture segment. A change in its size then moves that
    // segment and the second picture by the same amount, and the offset between them stays right.
    const QByteArray before = base.first(split) + xmp + icc;
    const QByteArray after = photoshop + adobe + comment + base.sliced(split);
    // The segment has the same size whatever its values are, so an empty one is measured first.
    // The real values depend on the total, which includes this size.
    const qsizetype mpfSize = multiPicture(0, 0, 0).size();
    const quint32 firstSize = quint32(before.size() + mpfSize + after.size());
    // The byte-order mark comes 8 bytes into the segment: marker 2, length 2 and the four bytes of
    // "MPF" with its zero. With 1000 bytes before it and a first picture of 51000, the offset is
    // 51000 - 1008 = 49992.
    const quint32 offset = quint32(firstSize - (before.size() + 8));
    fixture.data
        = before + multiPicture(firstSize, quint32(fixture.second.size()), offset) + after + fixture.second;
    return fixture;
}

// The file without its XMP segment: every byte a sync must leave as it was.
QByteArray outsideXMP(const QByteArray &jpeg)
{
    ByteReader bytes(jpeg);
    QByteArray rest = jpeg;
    JpegMarkers::walk(bytes, 0, JpegMarkers::Extent::header, [&](const JpegMarkers::Segment &segment) {
        // Steps over the marker and the length to the content. The header has to be compared
        // because Exif uses APP1 as well. Expects at most one XMP segment; without one the data
        // comes back whole.
        if (segment.marker == 0xE1 && jpeg.sliced(segment.start + 4).startsWith(JPEGXMPInjector::xmpHeader()))
            rest = jpeg.first(segment.start) + jpeg.sliced(segment.end);
    });
    return rest;
}

// The second picture as a reader finds it: through the offset in the multi-picture segment.
QByteArray secondPicture(const QByteArray &jpeg)
{
    const qsizetype mpf = jpeg.indexOf(QByteArray("MPF\0MM", 6));
    const auto word = [&](qsizetype at) {
        // The cast to quint8 comes first because char may be signed, and a byte of 0x80 or more
        // would otherwise spread its sign over the higher bits.
        return quint32(quint8(jpeg[at])) << 24 | quint32(quint8(jpeg[at + 1])) << 16
            | quint32(quint8(jpeg[at + 2])) << 8 | quint8(jpeg[at + 3]);
    };
    const qsizetype header = mpf + 4;
    // The entries start 50 bytes after the byte-order mark and the first is 16 long, so the second
    // is at 66, with its size at 70 and its offset at 74.
    const qsizetype secondEntry = header + 50 + 16;
    return jpeg.sliced(header + word(secondEntry + 8), word(secondEntry + 4));
}

// Plain maps and bytes that outlive the Exiv2 image and can be compared with ==. If a key occurs
// more than once, the last value is kept.
struct Metadata {
    std::map<std::string, std::string> exif;
    std::map<std::string, std::string> iptc;
    std::map<std::string, std::string> xmp;
    QByteArray icc;
};

Metadata readBack(const QByteArray &jpeg)
{
    auto image
        = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte *>(jpeg.constData()), jpeg.size());
    image->readMetadata();
    Metadata metadata;
    for (const Exiv2::Exifdatum &datum : image->exifData())
        metadata.exif[datum.key()] = datum.toString();
    for (const Exiv2::Iptcdatum &datum : image->iptcData())
        metadata.iptc[datum.key()] = datum.toString();
    for (const Exiv2::Xmpdatum &datum : image->xmpData())
        metadata.xmp[datum.key()] = datum.toString();
    // The profile is copied only if there is one; otherwise the field stays empty, which the test
    // checks for before the sync.
    if (image->iccProfileDefined())
        metadata.icc = QByteArray(
            reinterpret_cast<const char *>(image->iccProfile()->pData_), image->iccProfile()->size_);
    return metadata;
}

QByteArray synced(const QByteArray &jpeg)
{
    // The folder is deleted when the function returns, so the result is handed back as bytes and
    // not as a path.
    QTemporaryDir root;
    const QString path = root.filePath(QStringLiteral("IMG_0001.JPG"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(jpeg);
    // Flushes the data. The sync opens the file by its path and could otherwise find part of it
    // missing.
    file.close();
    WeddingJob job;
    job.root = QUrl::fromLocalFile(root.path());
    Photo photo;
    photo.path = QStringLiteral("IMG_0001.JPG");
    job.photos.append(photo);
    job.plan = std::map<QString, Proposal> { { photo.path, Proposal { ProposalState::keep } } };
    job.ratings = std::map<QString, int> { { photo.path, 4 } };
    job.finderColors = std::map<QString, FinderColor> { { photo.path, FinderColor::red } };
    // The empty proposal callback is enough because the job has a stored plan. Calling it would
    // throw std::bad_function_call.
    const Delivery::InPlaceXMPResult result = Delivery::syncXMPInPlace(
        job, { XMPLabelPreset::bridgeEN, 1, false, false, true }, [](int, int, const QString &) {}, {});
    EXPECT_EQ(result.writtenJPGCount, 1) << result.warnings.join(u'\n').toStdString();
    // Opens the path anew, so this reads the file that stands there after the sync.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

TEST(JPEGXMPRealFile, ASyncChangesOnlyTheXMPSegment)
{
    for (const bool withPacket : { true, false }) {
        SCOPED_TRACE(withPacket ? "padded packet replaced" : "new packet inserted");
        const Fixture fixture = dressed(withPacket);
        const Metadata before = readBack(fixture.data);
        // These checks on the input stop the test if the fixture lacks something. Otherwise two
        // empty sets of metadata would compare equal later and prove nothing.
        ASSERT_EQ(before.exif.at("Exif.Image.Model"), "Fixture One");
        ASSERT_TRUE(before.exif.count("Exif.Thumbnail.JPEGInterchangeFormat"));
        ASSERT_FALSE(before.icc.isEmpty());
        ASSERT_EQ(before.iptc.at("Iptc.Application2.Caption"), "Test caption 1");
        ASSERT_EQ(secondPicture(fixture.data), fixture.second);

        const QByteArray output = synced(fixture.data);

        EXPECT_EQ(outsideXMP(output), outsideXMP(fixture.data));
        // Needed beside the line above, which a sync that did nothing would pass as well.
        EXPECT_NE(output, fixture.data);
        EXPECT_EQ(QImage::fromData(output), QImage::fromData(fixture.data));
        const Metadata after = readBack(output);
        EXPECT_EQ(after.exif, before.exif);
        EXPECT_EQ(after.iptc, before.iptc);
        EXPECT_EQ(after.icc, before.icc);
        EXPECT_EQ(after.xmp.at("Xmp.xmp.Rating"), "4");
        EXPECT_EQ(after.xmp.at("Xmp.xmp.Label"), "Select");
        if (withPacket) {
            EXPECT_EQ(after.xmp.at("Xmp.photoshop.City"), "Hangzhou");
            // The whole run of spaces still stands directly before the trailer, so the padding was
            // neither used up nor trimmed.
            EXPECT_TRUE(output.contains(QByteArray(2048, ' ') + "\n<?xpacket end=\"w\"?>"));
        }
        // Follows the stored offset, which wasn't rewritten, and must still land exactly on the
        // second picture although the XMP segment before it has changed in size.
        EXPECT_EQ(secondPicture(output), fixture.second);
        EXPECT_FALSE(QImage::fromData(secondPicture(output)).isNull());
    }
}

} // namespace
