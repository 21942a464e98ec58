#include "delivery/JPEGXMPInjector.h"

#include "delivery/ExportXMP.h"
#include "delivery/XMPDescription.h"
#include "imaging/ByteReader.h"
#include "imaging/JpegMarkers.h"
#include "model/CullError.h"

#include <QList>

namespace JPEGXMPInjector {

namespace {

constexpr quint8 app0 = 0xE0;
constexpr quint8 app1 = 0xE1;
constexpr quint8 app2 = 0xE2;
// The segment length counts its own two bytes and the identifier; it is held in 16 bits.
constexpr qsizetype largestSegmentLength = 65535;
constexpr qsizetype segmentOverhead = 2 + 29;

[[noreturn]] void notJPEG()
{
    throw CullError(QStringLiteral("不是有效的 JPEG 文件"));
}

bool isXMP(const QByteArray &data, const JpegMarkers::Segment &segment)
{
    const qint64 content = segment.start + 4;
    return segment.marker == app1 && segment.end - content >= xmpHeader().size()
        && QByteArrayView(data).sliced(content, xmpHeader().size()) == xmpHeader();
}

bool isMultiPicture(const QByteArray &data, const JpegMarkers::Segment &segment)
{
    const qint64 content = segment.start + 4;
    return segment.marker == app2 && segment.end - content >= 4
        && QByteArrayView(data).sliced(content, 4) == QByteArrayView("MPF\0", 4);
}

// What the header holds for the writer: its XMP segments and where a new one would go.
struct Header {
    QList<JpegMarkers::Segment> xmp;
    qint64 insertion = 2; // just past the last APP0 or non-XMP APP1, else just past start of image
    qint64 multiPicture = -1; // start of the first multi-picture (MPF) segment, if any
};

Header header(const QByteArray &data)
{
    Header found;
    ByteReader bytes(data);
    const auto visit = [&](const JpegMarkers::Segment &segment) {
        if (isXMP(data, segment))
            found.xmp.append(segment);
        else if (isMultiPicture(data, segment) && found.multiPicture < 0)
            found.multiPicture = segment.start;
        else if (segment.marker == app0 || segment.marker == app1)
            found.insertion = segment.end;
    };
    if (!JpegMarkers::walk(bytes, 0, JpegMarkers::Extent::header, visit))
        notJPEG();
    return found;
}

QByteArray segment(const QByteArray &packet)
{
    const qsizetype length = segmentOverhead + packet.size();
    if (length > largestSegmentLength)
        throw CullError(QStringLiteral("XMP 元数据超出 JPEG APP1 段长度限制"));
    QByteArray bytes;
    bytes.reserve(2 + length);
    bytes.append(char(0xFF)).append(char(app1));
    bytes.append(char(length >> 8)).append(char(length & 0xFF));
    return bytes.append(xmpHeader()).append(packet);
}

// The new file walks like the old one, holds one XMP segment where it was put with every byte around
// it unchanged, and that segment's packet holds the new values. Anything else is a fault of this
// writer, and the file is not written.
void verify(const QByteArray &input, const QByteArray &output, qint64 from, qint64 to,
    const QByteArray &packet, const QList<ExportXMP::Property> &expected)
{
    const Header written = header(output);
    const qint64 newEnd = output.size() - (input.size() - to);
    const bool placed = written.xmp.size() == 1 && written.xmp.first().start == from
        && written.xmp.first().end == newEnd
        && QByteArrayView(output).first(from) == QByteArrayView(input).first(from)
        && QByteArrayView(output).sliced(newEnd) == QByteArrayView(input).sliced(to)
        && QByteArrayView(output).sliced(
               from + 4 + xmpHeader().size(), newEnd - from - 4 - xmpHeader().size())
            == packet;
    if (!placed)
        ExportXMP::refuse();
    const ExportXMP::Description description
        = ExportXMP::description(ExportXMP::stripXPacket(QString::fromUtf8(packet)).body);
    for (const ExportXMP::Property &property : expected)
        if (description.xmpValue(property.name) != property.value)
            ExportXMP::refuse();
}

} // namespace

const QByteArray &xmpHeader()
{
    static const QByteArray identifier = QByteArrayLiteral("http://ns.adobe.com/xap/1.0/") + '\0';
    return identifier;
}

QByteArray updatedJPEGData(const QByteArray &data, std::optional<int> rating,
    std::optional<FinderColor> color, XMPLabelPreset labelPreset, const QDateTime &now)
{
    if (data.size() < 4 || quint8(data[0]) != 0xFF || quint8(data[1]) != 0xD8)
        notJPEG();
    const Header found = header(data);
    // A packet the new one would stand beside, unseen by the writer, would hide the photographer's.
    if (found.xmp.size() > 1)
        ExportXMP::refuse();

    std::optional<QByteArray> existing;
    qint64 from = found.insertion;
    qint64 to = found.insertion;
    if (!found.xmp.isEmpty()) {
        from = found.xmp.first().start;
        to = found.xmp.first().end;
        const qint64 content = from + 4 + xmpHeader().size();
        existing = data.sliced(content, to - content);
    }
    const QByteArray packet = ExportXMP::updated(existing, rating, color, labelPreset, now);
    const QByteArray written = segment(packet);
    // The pictures stored after the end of the image are found by offsets counted from the
    // multi-picture segment; a change of length after it would lose them.
    if (found.multiPicture >= 0 && found.multiPicture < from && written.size() != to - from)
        ExportXMP::refuse();

    QByteArray output;
    output.reserve(data.size() - (to - from) + written.size());
    output.append(QByteArrayView(data).first(from)).append(written).append(QByteArrayView(data).sliced(to));
    verify(data, output, from, to, packet,
        ExportXMP::properties(rating, color, labelPreset, ExportXMP::timestamp(now)));
    return output;
}

} // namespace JPEGXMPInjector
