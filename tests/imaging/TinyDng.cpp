/*
 * Serialises a small uncompressed DNG in memory from a picture, with an optional JPEG preview. The
 * scene becomes a one-channel sensor mosaic, and the directories are lists of entries that are
 * sorted by tag, measured and then written with absolute file offsets. Offsets depend on the size
 * of what comes before them, so they start as zero and are filled in once the layout is known.
 * Measuring, patching and joining the parts must follow the same order, or the offsets point to
 * the wrong bytes.
 */
#include "TinyDng.h"

#include <QColor>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <vector>

namespace TinyDng {

namespace {

// The numbers are TIFF's field type codes and go into the file as they are.
enum Type : quint16 {
    byteType = 1,
    asciiType = 2,
    shortType = 3,
    longType = 4,
    rationalType = 5,
    sRationalType = 10
};

// One directory entry before layout. count is in values, not bytes: three rationals have a count
// of 3 and 24 bytes of data.
struct Entry {
    quint16 tag;
    quint16 type;
    quint32 count;
    QByteArray data; // little-endian values
};

// Writes the low byte first on any host, matching the "II" byte order mark that make() puts at the
// start.
QByteArray le16(quint16 v)
{
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

Entry shorts(quint16 tag, std::initializer_list<quint16> values)
{
    QByteArray data;
    for (quint16 v : values)
        data += le16(v);
    return { tag, shortType, quint32(values.size()), data };
}

Entry longs(quint16 tag, std::initializer_list<quint32> values)
{
    QByteArray data;
    for (quint32 v : values)
        data += le32(v);
    return { tag, longType, quint32(values.size()), data };
}

Entry bytes(quint16 tag, std::initializer_list<quint8> values)
{
    QByteArray data;
    for (quint8 v : values)
        data += char(v);
    return { tag, byteType, quint32(values.size()), data };
}

Entry ascii(quint16 tag, const char *text)
{
    // The terminating zero is part of the value and of the count, so a text of 7 characters is
    // stored as 8 bytes.
    const QByteArray data = QByteArray(text) + '\0';
    return { tag, asciiType, quint32(data.size()), data };
}

Entry rationals(quint16 tag, quint16 type, std::initializer_list<double> values)
{
    QByteArray data;
    for (double v : values) {
        // Keeps four decimals over a fixed denominator: -1.5372 becomes -15372 / 10000. Going
        // through qint32 keeps the two's complement bits of a negative value, so those need the
        // signed type.
        data += le32(quint32(qint32(std::lround(v * 10000))));
        data += le32(10000);
    }
    return { tag, type, quint32(values.size()), data };
}

// The RGGB mosaic of the scene: each photosite keeps its own colour of the linearised scene.
QByteArray mosaic(const QImage &scene, quint16 whiteLevel)
{
    QByteArray data;
    // Two bytes for each photosite.
    data.reserve(qsizetype(scene.width()) * scene.height() * 2);
    for (int y = 0; y < scene.height(); ++y) {
        for (int x = 0; x < scene.width(); ++x) {
            const QColor c = scene.pixelColor(x, y);
            // Even rows alternate red and green, odd rows green and blue. The 0, 1, 1, 2 entry in
            // make() describes the same pattern, so the two have to change together.
            const int channel
                = (y % 2 == 0) ? (x % 2 == 0 ? c.red() : c.green()) : (x % 2 == 0 ? c.green() : c.blue());
            // Undoes the display gamma approximately, because sensor values are proportional to
            // light.
            const double linear = std::pow(channel / 255.0, 2.2);
            // Leaves 40 levels free at both ends: with a white level of 4095, channel 0 becomes 40
            // and 255 becomes 4055.
            data += le16(quint16(std::lround(40 + linear * (whiteLevel - 80))));
        }
    }
    return data;
}

// Serialised size of an IFD with its out-of-line values placed right after it.
quint32 ifdSize(const std::vector<Entry> &entries)
{
    // A two-byte entry count, 12 bytes for each entry and a four-byte link to the next directory.
    // Values longer than four bytes follow, padded to an even length. This must agree with
    // ifdBytes(), since make() places everything after a directory by this size.
    quint32 size = 2 + 12 * quint32(entries.size()) + 4;
    for (const Entry &e : entries) {
        if (e.data.size() > 4)
            size += quint32(e.data.size() + e.data.size() % 2);
    }
    return size;
}

// offset is where the directory will stand in the finished file, as TIFF offsets count from the
// start of the file.
QByteArray ifdBytes(const std::vector<Entry> &entries, quint32 offset)
{
    QByteArray table = le16(quint16(entries.size()));
    QByteArray overflow;
    const quint32 overflowStart = offset + 2 + 12 * quint32(entries.size()) + 4;
    for (const Entry &e : entries) {
        table += le16(e.tag) + le16(e.type) + le32(e.count);
        if (e.data.size() > 4) {
            // The value does not fit in the entry, so its position goes there instead. Three
            // shorts take 6 bytes and move out; two shorts take 4 and stay.
            table += le32(overflowStart + quint32(overflow.size()));
            overflow += e.data + QByteArray(e.data.size() % 2, '\0');
        } else {
            table += e.data + QByteArray(4 - e.data.size(), '\0');
        }
    }
    return table + le32(0) + overflow;
}

// Swaps one four-byte value for another, so sizes measured by ifdSize() stay right. Meant for
// entries that hold a single long; a tag that is not in the list changes nothing.
void setLong(std::vector<Entry> &entries, quint16 tag, quint32 value)
{
    for (Entry &e : entries) {
        if (e.tag == tag)
            e.data = le32(value);
    }
}

} // namespace

QByteArray make(const Options &options)
{
    constexpr quint16 whiteLevel = 4095;
    const QImage &scene = options.scene;
    const QByteArray raw = mosaic(scene, whiteLevel);
    const QByteArray &preview = options.previewJpeg;
    // Without a preview this is the size of a null image; it is only used further down, where a
    // preview exists.
    const QSize previewSize = QImage::fromData(preview).size();

    // Already in ascending tag order, and written in this order when it is a sub-IFD, so a new
    // entry has to go in its place. The 40 and whiteLevel near the end repeat the scaling in
    // mosaic().
    std::vector<Entry> rawIfd {
        longs(254, { 0 }),
        longs(256, { quint32(scene.width()) }),
        longs(257, { quint32(scene.height()) }),
        shorts(258, { 16 }),
        shorts(259, { 1 }),
        shorts(262, { 32803 }),
        longs(273, { 0 }),
        shorts(277, { 1 }),
        longs(278, { quint32(scene.height()) }),
        longs(279, { quint32(raw.size()) }),
        shorts(284, { 1 }),
        shorts(33421, { 2, 2 }),
        bytes(33422, { 0, 1, 1, 2 }),
        longs(50714, { 40 }),
        longs(50717, { whiteLevel }),
    };
    // Tags of the whole file, in IFD0 whether that holds the mosaic or the preview.
    const std::vector<Entry> fileTags {
        ascii(271, "Sorvani"),
        ascii(272, "TinyDng"),
        shorts(274, { quint16(options.orientation) }),
        bytes(50706, { 1, 4, 0, 0 }),
        bytes(50707, { 1, 1, 0, 0 }),
        ascii(50708, "Sorvani TinyDng"),
        // XYZ (D65) to linear sRGB: the camera's primaries are sRGB's.
        rationals(50721, sRationalType,
            { 3.2406, -1.5372, -0.4986, -0.9689, 1.8758, 0.0415, 0.0557, -0.2040, 1.0570 }),
        rationals(50728, rationalType, { 1.0, 1.0, 1.0 }),
        shorts(50778, { 21 }),
    };
    // TIFF requires ascending tags in a directory, and the file tags fall between and after the
    // others: 271 belongs before 273.
    const auto sorted = [](std::vector<Entry> entries) {
        std::sort(
            entries.begin(), entries.end(), [](const Entry &a, const Entry &b) { return a.tag < b.tag; });
        return entries;
    };

    // The header takes 8 bytes: the byte order mark and magic number, then this offset.
    constexpr quint32 ifd0Offset = 8;
    if (preview.isEmpty()) {
        std::vector<Entry> ifd0 = rawIfd;
        ifd0.insert(ifd0.end(), fileTags.begin(), fileTags.end());
        ifd0 = sorted(ifd0);
        // The mosaic follows the directory directly. These 24 entries take 294 bytes plus 128 of
        // longer values, so it starts at 8 + 422 = 430.
        setLong(ifd0, 273, ifd0Offset + ifdSize(ifd0));
        return QByteArray("II*\0", 4) + le32(ifd0Offset) + ifdBytes(ifd0, ifd0Offset) + raw;
    }

    // The usual camera layout: IFD0 is the JPEG preview, the mosaic is its sub-IFD.
    std::vector<Entry> ifd0 {
        longs(254, { 1 }),
        longs(256, { quint32(previewSize.width()) }),
        longs(257, { quint32(previewSize.height()) }),
        shorts(258, { 8, 8, 8 }),
        shorts(259, { 7 }),
        shorts(262, { 6 }),
        longs(273, { 0 }),
        shorts(277, { 3 }),
        longs(278, { quint32(previewSize.height()) }),
        longs(279, { quint32(preview.size()) }),
        shorts(284, { 1 }),
        longs(330, { 0 }),
    };
    ifd0.insert(ifd0.end(), fileTags.begin(), fileTags.end());
    ifd0 = sorted(ifd0);
    // Each part starts where the previous one ends. The mosaic's directory has 15 entries with no
    // value over four bytes, so the mosaic starts 2 + 180 + 4 = 186 bytes after it.
    const quint32 rawIfdOffset = ifd0Offset + ifdSize(ifd0);
    const quint32 rawOffset = rawIfdOffset + ifdSize(rawIfd);
    const quint32 previewOffset = rawOffset + quint32(raw.size());
    // Patched only after all sizes are known, and before the directories are turned into bytes.
    setLong(ifd0, 330, rawIfdOffset);
    setLong(ifd0, 273, previewOffset);
    setLong(rawIfd, 273, rawOffset);
    // The order must match the offsets above: IFD0, the mosaic's directory, the mosaic, the
    // preview.
    return QByteArray("II*\0", 4) + le32(ifd0Offset) + ifdBytes(ifd0, ifd0Offset)
        + ifdBytes(rawIfd, rawIfdOffset) + raw + preview;
}

} // namespace TinyDng
