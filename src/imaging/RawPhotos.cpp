/*
 * Classifies picture files by lower-cased extension against fixed tables, and by content, from the
 * type an opened source reports or the file's first bytes. RAW and standard extensions sit in
 * separate tables, so the standard checks answer false for a RAW name.
 */
#include "imaging/RawPhotos.h"

#include "imaging/ImageSource.h"
#include "model/FilePath.h"

#include "imaging/PictureFile.h"
#include <QByteArray>

namespace RawPhotos {

QString pathExtension(const QString &path)
{
    return FilePath::extension(path).toLower();
}

const QSet<QString> &extensions()
{
    static const QSet<QString> set { "cr2", "cr3", "arw", "nef", "raf", "iiq", "dng" };
    return set;
}

const std::map<QString, std::set<ImageType>> &standardTypes()
{
    // The two HEIF extensions each allow both types, so a file named with one but reported as the
    // other still matches.
    static const std::map<QString, std::set<ImageType>> table {
        { "jpg", { ImageType::jpeg } },
        { "jpeg", { ImageType::jpeg } },
        { "png", { ImageType::png } },
        { "heic", { ImageType::heic, ImageType::heif } },
        { "heif", { ImageType::heic, ImageType::heif } },
        { "tif", { ImageType::tiff } },
        { "tiff", { ImageType::tiff } },
        { "webp", { ImageType::webp } },
    };
    return table;
}

bool isRaw(const QString &path)
{
    return extensions().contains(pathExtension(path));
}

bool accepts(const QString &path)
{
    const QString extension = pathExtension(path);
    return extensions().contains(extension) || standardTypes().contains(extension);
}

bool isJPEG(const QString &path)
{
    const auto row = standardTypes().find(pathExtension(path));
    // The whole set is compared, so the row must allow JPEG and nothing else.
    return row != standardTypes().end() && row->second == std::set<ImageType> { ImageType::jpeg };
}

bool matchesStandardType(const QString &path, const ImageSource &source)
{
    const std::optional<ImageType> type = source.type();
    if (!type)
        return false;
    const auto row = standardTypes().find(pathExtension(path));
    return row != standardTypes().end() && row->second.contains(*type);
}

bool recognizableContainer(const QString &path)
{
    const std::optional<PictureFile> file = PictureFile::open(path);
    if (!file)
        return false;
    QByteArray head(16, Qt::Uninitialized);
    // A negative read result counts as zero bytes, and a short read cuts off the uninitialized
    // rest, so the tests below see only bytes that came from the file.
    head.truncate(std::max<qint64>(file->read(0, head.data(), head.size()), 0));
    if (head.size() < 12)
        return false;
    // An ISO media file opens with a four-byte box size, which puts "ftyp" at offset 4.
    return head.startsWith("II") || head.startsWith("MM") || head.startsWith("FUJIFILM")
        || head.mid(4, 4) == "ftyp";
}

} // namespace RawPhotos
