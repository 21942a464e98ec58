/*
 * Compares the first bytes of a picture with fixed signatures and, where "ftyp" stands at offset
 * 4, lets the box's brands choose between HEIC and HEIF. The 12-byte minimum tested first keeps
 * the unchecked reads of the box size and major brand within the data.
 */
#include "imaging/ImageType.h"

#include <array>

namespace {

bool startsWith(QByteArrayView head, QByteArrayView prefix, qsizetype at = 0)
{
    // The size test must come first: sliced() needs its range to lie inside the view.
    return head.size() >= at + prefix.size() && head.sliced(at, prefix.size()) == prefix;
}

quint32 bigEndian32(QByteArrayView bytes, qsizetype at)
{
    return (quint32(quint8(bytes[at])) << 24) | (quint32(quint8(bytes[at + 1])) << 16)
        | (quint32(quint8(bytes[at + 2])) << 8) | quint32(quint8(bytes[at + 3]));
}

// Brands of HEVC-coded HEIF files (images and sequences); "mif1"/"msf1" alone mean plain HEIF.
bool isHevcBrand(QByteArrayView brand)
{
    static constexpr std::array<const char *, 8> brands { "heic", "heix", "hevc", "hevx", "heim", "heis",
        "hevm", "hevs" };
    for (const char *b : brands) {
        if (brand == QByteArrayView(b, 4))
            return true;
    }
    return false;
}

std::optional<ImageType> heifType(QByteArrayView head)
{
    // ftyp box: size (4), "ftyp", major brand (4), minor version (4), compatible brands (4 each).
    const qsizetype boxEnd = qMin<qsizetype>(head.size(), bigEndian32(head, 0));
    QByteArrayView major = head.sliced(8, 4);
    if (major == "avif" || major == "avis")
        return std::nullopt; // AV1-coded: no standard picture type of this program
    if (isHevcBrand(major))
        return ImageType::heic;
    bool plainHeif = major == "mif1" || major == "msf1";
    // Compatible brands start after the minor version, at 16. A 24-byte box gives those at 16 and
    // 20; a size below 20 leaves the major brand alone to decide.
    for (qsizetype at = 16; at + 4 <= boxEnd; at += 4) {
        QByteArrayView brand = head.sliced(at, 4);
        if (isHevcBrand(brand))
            return ImageType::heic;
        // The search goes on after a plain brand, since an HEVC one further along wins: major
        // "mif1" with compatible "heic" is HEIC.
        plainHeif = plainHeif || brand == "mif1" || brand == "msf1";
    }
    if (plainHeif)
        return ImageType::heif;
    return std::nullopt;
}

} // namespace

std::optional<ImageType> sniffImageType(QByteArrayView head)
{
    if (head.size() < 12)
        return std::nullopt;
    if (startsWith(head, "\xFF\xD8\xFF"))
        return ImageType::jpeg;
    if (startsWith(head, "\x89PNG\r\n\x1A\n"))
        return ImageType::png;
    // The lengths are explicit because these signatures contain a zero byte, where a view made
    // from the bare literal would end.
    if (startsWith(head, QByteArrayView("II*\0", 4)) || startsWith(head, QByteArrayView("MM\0*", 4))
        || startsWith(head, QByteArrayView("II+\0", 4)) || startsWith(head, QByteArrayView("MM\0+", 4)))
        return ImageType::tiff;
    if (startsWith(head, "RIFF") && startsWith(head, "WEBP", 8))
        return ImageType::webp;
    if (startsWith(head, "ftyp", 4))
        return heifType(head);
    return std::nullopt;
}
