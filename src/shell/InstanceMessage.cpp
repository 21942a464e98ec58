/*
 * Encodes, measures and decodes the messages passed between instances. A receiver calls `progress`
 * on all bytes read so far and `decode` once they are complete; `decode` repeats that check
 * itself, so a partial message yields nothing.
 */
#include "shell/InstanceMessage.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QtEndian>

namespace InstanceMessage {

// For the single path "/a" the body `["/a"]` has 6 bytes, so the header is 00 00 00 06 and the
// message 10 bytes long.
QByteArray encode(const QStringList &paths)
{
    const QByteArray body = QJsonDocument(QJsonArray::fromStringList(paths)).toJson(QJsonDocument::Compact);
    QByteArray message(headerBytes, '\0');
    qToBigEndian<quint32>(quint32(body.size()), message.data());
    return message + body;
}

namespace {

std::optional<qsizetype> announcedLength(const QByteArray &received)
{
    if (received.size() < headerBytes)
        return std::nullopt;
    return qsizetype(qFromBigEndian<quint32>(received.constData()));
}

} // namespace

Progress progress(const QByteArray &received)
{
    const std::optional<qsizetype> length = announcedLength(received);
    if (!length)
        return Progress::incomplete;
    // The length is judged as soon as the header is in, so an oversized message is refused before
    // its body arrives. The largest body is 1048576 - 4 = 1048572 bytes.
    if (*length > maxBytes - headerBytes || received.size() > headerBytes + *length)
        return Progress::malformed;
    return received.size() == headerBytes + *length ? Progress::complete : Progress::incomplete;
}

std::optional<QList<QUrl>> decode(const QByteArray &message)
{
    if (progress(message) != Progress::complete)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(message.mid(headerBytes), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QList<QUrl> urls;
    for (const QJsonValue &value : document.array()) {
        const QString path = value.toString();
        // One bad entry rejects the whole message, so no partial list is returned.
        if (!value.isString() || !path.startsWith(QLatin1Char('/')) || path.contains(QChar(0)))
            return std::nullopt;
        urls.append(QUrl::fromLocalFile(path));
    }
    return urls;
}

QStringList absoluteLocations(const QStringList &arguments, const QString &directory)
{
    const QDir base(directory);
    QStringList locations;
    // Absolute arguments stay as they are; "a.jpg" in "/data" becomes "/data/a.jpg".
    for (const QString &argument : arguments)
        locations.append(base.absoluteFilePath(argument));
    return locations;
}

} // namespace InstanceMessage
