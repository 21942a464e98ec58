/*
 * Hashes a file record and carries it to and from JSON; every path that is read passes the folder
 * check in readPhotoPath first.
 */
#include "model/OriginalFile.h"

#include "model/FilePath.h"
#include "model/Json.h"

#include <QHashFunctions>

size_t qHash(const OriginalFile &file, size_t seed) noexcept
{
    return qHashMulti(seed, file.path, file.size, file.modified);
}

nlohmann::json toJson(const OriginalFile &file)
{
    return { { "path", toJson(file.path) }, { "size", file.size }, { "modified", file.modified } };
}

OriginalFile readOriginalFile(const JsonIn &in)
{
    return OriginalFile {
        .path = readPhotoPath(in.at("path")),
        .size = in.get<qint64>("size"),
        .modified = in.get<double>("modified"),
    };
}

QString readPhotoPath(const JsonIn &in)
{
    const QString path = in.toString();
    // The check looks at the path's text. A failure ends the read here, so no OriginalFile is
    // built from such a path.
    if (!FilePath::staysInside(path))
        in.fail(QStringLiteral("照片路径“%1”不在项目文件夹之内。"), path);
    return path;
}
