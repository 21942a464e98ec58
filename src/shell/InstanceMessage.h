#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// The message a later launch sends to the running instance: the locations it was started on. It is a
// 4-byte big-endian length followed by that many bytes of a UTF-8 JSON array of absolute paths. The
// acknowledgement is the two bytes "ok".
//
// Thread contract: pure functions.
namespace InstanceMessage {

constexpr qsizetype maxBytes = 1024 * 1024; // the whole message, header included
constexpr int headerBytes = 4;
inline constexpr char acknowledgement[] = "ok";

QByteArray encode(const QStringList &paths);

// How much of a message has arrived.
enum class Progress { incomplete, complete, malformed };
// Whether `received` (everything read so far on one connection) is a whole message, needs more bytes,
// or cannot become one (a length above the limit, or bytes beyond the announced length).
Progress progress(const QByteArray &received);

// The locations of a whole message, as file URLs in order; none when it is not a JSON array of absolute
// paths (an empty array is a valid message without locations).
std::optional<QList<QUrl>> decode(const QByteArray &message);

// The command-line arguments as absolute locations in `directory`, in order, unfiltered.
QStringList absoluteLocations(const QStringList &arguments, const QString &directory);

} // namespace InstanceMessage
