#pragma once

#include "library/LibraryFiles.h"
#include "model/Json.h"

#include <QByteArray>
#include <QString>

// The JSON files of the library, read and encoded whole. A decoding or encoding failure stays a
// JsonError (callers tell decoding failures apart) and its sentence starts with the file's path.
namespace LibraryDocuments {

[[noreturn]] void failNamingFile(const JsonError &error, const QString &path);

// Reads the file and decodes it with `decode(const JsonIn &)`.
template <class Decode> auto read(const QString &path, Decode decode)
{
    const QByteArray data = LibraryFiles::read(path);
    try {
        const nlohmann::json document = parseJson(data);
        return decode(JsonIn(document));
    } catch (const JsonError &error) {
        failNamingFile(error, path);
    }
}

// The document's bytes for the file at `path`.
QByteArray encode(const nlohmann::json &document, const QString &path);

} // namespace LibraryDocuments
