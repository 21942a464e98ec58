/*
 * Tests the code that puts an XMP packet into a JPEG, on small files assembled from hand-made
 * marker segments. Valid inputs are compared byte for byte with the same input cut at two
 * positions and a freshly built segment set between the parts. Broken or ambiguous inputs must end
 * in a CullError with an exact message. The last test finds the largest packet that fits into one
 * segment. The bytes needn't decode to a picture, since just the marker structure counts here.
 */
#include "delivery/JPEGXMPInjector.h"
#include "delivery/ExportXMP.h"

#include "model/CullError.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <string>

namespace {

// A fixed time, handed both to the injector and to the code that builds the expected packet. With
// the current time the two could differ.
const QDateTime clock(QDate(2025, 3, 8), QTime(6, 5, 9), Qt::UTC);
const std::string notJPEG = "不是有效的 JPEG 文件";
const std::string tooLong = "XMP 元数据超出 JPEG APP1 段长度限制";
const std::string refusal = "已有 XMP 的结构无法无损更新，请在修图软件中核对评级。";

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray data;
    for (int value : values)
        data.append(char(value));
    return data;
}

// A marker segment: 0xFF, the code, the big-endian length (counting itself) and the content.
QByteArray segment(int marker, const QByteArray &content)
{
    // The length field counts its own two bytes but not the marker: the 14 bytes of JFIF content
    // below give 16, and 18 bytes in all.
    const qsizetype length = content.size() + 2;
    return bytes({ 0xFF, marker, int(length >> 8), int(length & 0xFF) }) + content;
}

const QByteArray soi = bytes({ 0xFF, 0xD8 });
// The size is given because the content has zero bytes in it; without it the array would end at
// the first one.
const QByteArray jfif = segment(0xE0, QByteArray("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14));
const QByteArray exif = segment(0xE1, QByteArray("Exif\0\0MM\0\x2A\0\0\0\x08\0\0", 16));
const QByteArray dqt = segment(0xDB, QByteArray(65, '\x01'));
const QByteArray sof0 = segment(0xC0, bytes({ 8, 0, 16, 0, 16, 1, 1, 0x11, 0 }));
const QByteArray dht = segment(0xC4, QByteArray(29, '\0'));
const QByteArray sos = segment(0xDA, bytes({ 1, 1, 0, 0, 0x3F, 0 }));
// Has a stuffed 0xFF 0x00 and a restart marker inside, then the end of the image. These bytes come
// after the start of scan and must be copied as they are.
const QByteArray scan = bytes({ 0x12, 0xFF, 0x00, 0x34, 0xFF, 0xD0, 0x56, 0xFF, 0xD9 });
// Globals in one source file are initialised from top to bottom, so the parts have to be defined
// above this line.
const QByteArray tables = dqt + sof0 + dht + sos + scan;

const QByteArray oldPacket = "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
                             "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                             "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
                             "<rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" "
                             "xmlns:xmpNote=\"http://ns.adobe.com/xmp/note/\" xmp:Rating=\"2\" "
                             "xmpNote:HasExtendedXMP=\"0123456789ABCDEF0123456789ABCDEF\"/>"
                             "</rdf:RDF></x:xmpmeta>\n<?xpacket end=\"w\"?>";
const QByteArray xmp = segment(0xE1, JPEGXMPInjector::xmpHeader() + oldPacket);
// Carries the same identifier that the main packet names in HasExtendedXMP. If either one changed,
// the two would no longer belong together.
const QByteArray extended = segment(0xE1,
    QByteArray("http://ns.adobe.com/xmp/extension/\0", 35) + "0123456789ABCDEF0123456789ABCDEF"
        + bytes({ 0, 0, 0, 9, 0, 0, 0, 0 }) + "<x:extra/>");

// The default rating and colour are the same values newSegment() uses. Change them in both places,
// or the expected bytes no longer match.
QByteArray inject(const QByteArray &data, std::optional<int> rating = 4,
    std::optional<FinderColor> color = FinderColor::red)
{
    return JPEGXMPInjector::updatedJPEGData(data, rating, color, XMPLabelPreset::bridgeEN, clock);
}

// The XMP segment the injector writes for the existing packet (or none).
QByteArray newSegment(const std::optional<QByteArray> &existing)
{
    // Uses the production code for the packet itself, so the comparison tests where the segment
    // goes and not what the packet says.
    const QByteArray packet
        = ExportXMP::updated(existing, 4, FinderColor::red, XMPLabelPreset::bridgeEN, clock);
    return segment(0xE1, JPEGXMPInjector::xmpHeader() + packet);
}

// The input's bytes before `from` and from `to` on stand around the new segment, unchanged.
struct Placement {
    const char *name;
    QByteArray input;
    qsizetype from;
    qsizetype to;
    bool replacesPacket;
};

TEST(JPEGXMPInjector, PutsTheSegmentWhereTheWalkSaysAndKeepsEveryOtherByte)
{
    const QByteArray fills = bytes({ 0xFF, 0xFF });
    // Two markers without a length field. A walk that read the next two bytes as a length would
    // lose its place.
    const QByteArray standalone = bytes({ 0xFF, 0x01, 0xFF, 0xD3 });
    // In the first row JFIF takes 18 bytes and Exif 20, so both positions are 2 + 18 + 20 = 40 and
    // the new segment goes in there. In the row with fill bytes the packet starts at 2 + 18 + 2 =
    // 22, and the two extra 0xFF stay in front of it.
    const Placement cases[] = {
        { "after JFIF and Exif, before the tables", soi + jfif + exif + tables, 2 + jfif.size() + exif.size(),
            2 + jfif.size() + exif.size(), false },
        { "tables straight after SOI", soi + tables, 2, 2, false },
        { "APP0 only", soi + jfif + tables, 2 + jfif.size(), 2 + jfif.size(), false },
        { "existing packet between APP0 and Exif", soi + jfif + xmp + exif + tables, 2 + jfif.size(),
            2 + jfif.size() + xmp.size(), true },
        { "two fill bytes before the packet: replaced from its last 0xFF", soi + jfif + fills + xmp + tables,
            2 + jfif.size() + 2, 2 + jfif.size() + 2 + xmp.size(), true },
        { "standalone markers stepped over", soi + standalone + exif + tables, 2 + 4 + exif.size(),
            2 + 4 + exif.size(), false },
        { "a packet before the multi-picture segment",
            soi + exif + xmp + segment(0xE2, QByteArray("MPF\0MM\0\x2A", 8)) + tables, 2 + exif.size(),
            2 + exif.size() + xmp.size(), true },
        { "extended XMP beside the packet stays", soi + xmp + extended + tables, 2, 2 + xmp.size(), true },
        { "extended XMP alone is another APP1", soi + exif + extended + tables,
            2 + exif.size() + extended.size(), 2 + exif.size() + extended.size(), false },
        { "APP1 after the tables still moves the insertion point", soi + dqt + exif + sof0 + sos + scan,
            2 + dqt.size() + exif.size(), 2 + dqt.size() + exif.size(), false },
    };
    for (const Placement &placement : cases) {
        SCOPED_TRACE(placement.name);
        const std::optional<QByteArray> existing
            = placement.replacesPacket ? std::optional(oldPacket) : std::nullopt;
        const QByteArray expected = placement.input.first(placement.from) + newSegment(existing)
            + placement.input.sliced(placement.to);
        EXPECT_EQ(inject(placement.input), expected);
    }
}

TEST(JPEGXMPInjector, EditsTheExistingPacketInPlace)
{
    const QByteArray output = inject(soi + xmp + extended + tables);
    // The main packet keeps its pointer to the extended packet, which is not touched.
    EXPECT_TRUE(output.contains("xmpNote:HasExtendedXMP=\"0123456789ABCDEF0123456789ABCDEF\""));
    EXPECT_TRUE(output.contains("xmp:Rating=\"4\""));
    EXPECT_TRUE(output.contains("xmp:Label=\"Select\""));
    // The old value must be gone and not merely joined by a second one.
    EXPECT_FALSE(output.contains("xmp:Rating=\"2\""));
    EXPECT_TRUE(output.contains(extended));
}

TEST(JPEGXMPInjector, RefusesWhatIsNoJPEGOrCouldHideMetadata)
{
    const QByteArray multiPicture = segment(0xE2, QByteArray("MPF\0MM\0\x2A\0\0\0\x08\0\0", 14));
    const QByteArray png = bytes({ 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A }) + QByteArray(40, '\0');
    // Impossible as a length, since the field alone takes up two bytes.
    const QByteArray lengthOne = bytes({ 0xFF, 0xE1, 0x00, 0x01 });
    // Claims 0x4000, or 16384 bytes, with two bytes of content behind it.
    const QByteArray pastTheEnd = bytes({ 0xFF, 0xE1, 0x40, 0x00, 'E', 'x' });
    // The refused packets are valid JPEG structure but leave it unclear what to edit. In the
    // multi-picture row, a change of size after that segment would also alter its distance to a
    // second picture, which its offsets count on.
    const struct {
        const char *name;
        QByteArray data;
        std::string message;
    } cases[] = {
        { "empty", QByteArray(), notJPEG },
        { "three bytes", bytes({ 0xFF, 0xD8, 0xFF }), notJPEG },
        { "end of image first", bytes({ 0xFF, 0xD9 }) + tables, notJPEG },
        { "a PNG", png, notJPEG },
        { "segment length 1", soi + jfif + lengthOne + tables, notJPEG },
        { "segment past the end", soi + jfif + pastTheEnd, notJPEG },
        { "no start of scan", soi + jfif + exif + dqt + bytes({ 0xFF, 0xD9 }), notJPEG },
        { "header cut short", soi + jfif + exif, notJPEG },
        { "no marker where one is due", soi + jfif + bytes({ 0x00, 0x00 }) + tables, notJPEG },
        { "a second XMP packet", soi + xmp + exif + xmp + tables, refusal },
        { "a packet after the multi-picture segment", soi + exif + multiPicture + xmp + tables, refusal },
        { "a packet that can't be edited",
            soi + segment(0xE1, JPEGXMPInjector::xmpHeader() + "<x/>") + tables, refusal },
    };
    for (const auto &bad : cases) {
        SCOPED_TRACE(bad.name);
        try {
            inject(bad.data);
            // Reached only if nothing was thrown. An exception of another type isn't caught here
            // and fails the test too.
            ADD_FAILURE() << "not refused";
        } catch (const CullError &error) {
            EXPECT_EQ(error.message().toStdString(), bad.message);
        }
    }
}

// An existing packet whose update comes out at exactly `size` bytes: its padding is tuned.
QByteArray packetUpdatingTo(qsizetype size)
{
    // Puts the spaces in front of the packet's trailer, where XMP keeps its padding.
    const auto padded = [](qsizetype spaces) {
        QByteArray packet = oldPacket;
        return packet.insert(packet.indexOf("<?xpacket end"), QByteArray(spaces, ' '));
    };
    const qsizetype grown
        = ExportXMP::updated(padded(1000), 4, FinderColor::red, XMPLabelPreset::bridgeEN, clock).size();
    // Works because the update keeps the padding, so one more space makes the result one byte
    // longer. If 1000 spaces gave 1600 bytes, a target of 65504 would need 1000 + 65504 - 1600 =
    // 64904.
    return padded(1000 + size - grown);
}

TEST(JPEGXMPInjector, APacketFillsAtMostOneSegment)
{
    // The largest packet possible: 65504 bytes, 29 for the XMP header with its closing zero and 2
    // for the length field make 65535, the most that 16 bits hold.
    const QByteArray fits = packetUpdatingTo(65504);
    const QByteArray output = inject(soi + segment(0xE1, JPEGXMPInjector::xmpHeader() + fits) + tables);
    // Bytes 0 to 3 are the start of image and the APP1 marker, so the length field is at 4 and 5.
    EXPECT_EQ(quint8(output[4]), 0xFF);
    EXPECT_EQ(quint8(output[5]), 0xFF); // L = 65535
    EXPECT_TRUE(output.endsWith(tables));

    // One byte more would need a length of 65536, so the injector has to refuse instead of letting
    // the field wrap round to 0.
    const QByteArray over = packetUpdatingTo(65505);
    try {
        inject(soi + segment(0xE1, JPEGXMPInjector::xmpHeader() + over) + tables);
        ADD_FAILURE() << "not refused";
    } catch (const CullError &error) {
        EXPECT_EQ(error.message().toStdString(), tooLong);
    }
}

} // namespace
