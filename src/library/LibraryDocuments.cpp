/*
 * Puts the file's path in front of a JSON failure's sentence and rethrows it as a JsonError with
 * its position inside the document kept.
 */
#include "library/LibraryDocuments.h"

void LibraryDocuments::failNamingFile(const JsonError &error, const QString &path)
{
    throw JsonError(error.path(), path + QStringLiteral("：") + error.message());
}

QByteArray LibraryDocuments::encode(const nlohmann::json &document, const QString &path)
{
    try {
        return writeJson(document);
    } catch (const JsonError &error) {
        failNamingFile(error, path);
    }
}
