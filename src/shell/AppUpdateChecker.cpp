/*
 * Asks the server for its latest version and reports an update when that version is newer than the
 * one given. `UpdateCheck` fetches the reply, `decode` turns its JSON into optional texts, and
 * `offer` compares the versions and fills in the result. A bad address, a failed exchange, an
 * unreadable reply and a version that is not newer all end alike, in `finished` without a value.
 */
#include "shell/AppUpdateChecker.h"

#include "shell/HttpExchange.h"
#include "shell/ServerURL.h"
#include "shell/SignedDecimal.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QStringList>
#include <QTimer>

namespace AppUpdateChecker {
namespace {

QList<qint64> pieces(const QString &version)
{
    QList<qint64> numbers;
    // Empty parts are skipped, so "1..2" reads as 1, 2; a part that yields no number counts as 0
    // and keeps its place.
    for (const QString &piece : version.split(u'.', Qt::SkipEmptyParts))
        numbers.append(signedDecimal(piece).value_or(0));
    return numbers;
}

// A listed key: absent or null is none, a string its text, anything else spoils the reply.
bool readText(const QJsonObject &object, const QString &key, std::optional<QString> &into)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isString())
        return false;
    into = value.toString();
    return true;
}

} // namespace

QString currentVersion()
{
    return currentVersion(QCoreApplication::applicationVersion());
}

QString currentVersion(const QString &built)
{
    const QString version = built.trimmed();
    return version.isEmpty() ? fallbackVersion : version;
}

bool isNewer(const QString &candidate, const QString &current)
{
    const QList<qint64> mine = pieces(candidate);
    const QList<qint64> theirs = pieces(current);
    for (qsizetype i = 0; i < std::max(mine.size(), theirs.size()); ++i) {
        // The shorter version is filled up with zeros, so "1.2" equals "1.2.0". Pieces compare as
        // numbers, which puts "1.10" above "1.9".
        const qint64 a = mine.value(i, 0);
        const qint64 b = theirs.value(i, 0);
        if (a != b)
            return a > b;
    }
    return false;
}

std::optional<Payload> decode(const QByteArray &body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    Payload payload;
    if (!readText(object, QStringLiteral("latestVersion"), payload.latestVersion)
        || !readText(object, QStringLiteral("releaseNotes"), payload.releaseNotes)
        || !readText(object, QStringLiteral("macDownloadURL"), payload.macDownloadURL))
        return std::nullopt;
    return payload;
}

std::optional<AppUpdateInfo> offer(const Payload &payload, const QString &current)
{
    const QString latest = payload.latestVersion.value_or(QString()).trimmed();
    // A missing version and one made only of spaces both arrive here as empty, and neither is
    // offered.
    if (latest.isEmpty() || !isNewer(latest, current))
        return std::nullopt;
    return AppUpdateInfo { current, latest, payload.releaseNotes.value_or(QString()).trimmed(),
        payload.macDownloadURL.value_or(QString()).trimmed() };
}

} // namespace AppUpdateChecker

UpdateCheck::UpdateCheck(QNetworkAccessManager &network, const QString &serverBase,
    const QString &currentVersion, std::chrono::milliseconds deadline, QObject *parent)
    : QObject(parent)
{
    const std::optional<QUrl> endpoint = ServerURL::versionEndpoint(serverBase);
    if (!endpoint) {
        // Put off to the event loop, because a signal sent from the constructor would go out
        // before the caller could connect to it. With `this` as context the call lapses if the
        // object is destroyed first.
        QTimer::singleShot(0, this, [this] { emit finished(std::nullopt); });
        return;
    }
    m_exchange = HttpExchange::get(network, *endpoint, deadline, AppUpdateChecker::replyCap);
    connect(m_exchange, &HttpExchange::finished, this,
        [this, currentVersion](const HttpExchange::Outcome &reply) {
            std::optional<AppUpdateInfo> update;
            if (reply.success()) {
                if (const std::optional<AppUpdateChecker::Payload> payload
                    = AppUpdateChecker::decode(reply.body))
                    update = AppUpdateChecker::offer(*payload, currentVersion);
            }
            emit finished(update);
        });
}

UpdateCheck::~UpdateCheck()
{
    if (m_exchange) {
        // Disconnected before the abort, so that a `finished` the abort may cause does not reach
        // an object already being destroyed.
        m_exchange->disconnect(this);
        m_exchange->abort();
    }
}
