#pragma once

#include "shell/Presentations.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <optional>

class HttpExchange;
class QNetworkAccessManager;

// Asks the maker's update server for the latest published version and compares it with the running one.
// Every failure means only that no update is offered: nothing is raised, logged or shown.
namespace AppUpdateChecker {

// The server's reply: each key absent or null reads as none; a listed key holding anything but a string,
// or a body that is not one JSON object, makes the reply unreadable. Other keys are ignored.
struct Payload {
    std::optional<QString> latestVersion;
    std::optional<QString> releaseNotes;
    std::optional<QString> macDownloadURL;

    bool operator==(const Payload &) const = default;
};

constexpr std::chrono::milliseconds deadline { 5000 };
constexpr qint64 replyCap = 64 * 1024;
// The version assumed when the build names none.
inline const QString fallbackVersion = QStringLiteral("2.0.0");

// The running application's version (its application version, set from the build), trimmed; "2.0.0"
// when that is empty.
QString currentVersion();
QString currentVersion(const QString &built);

// Whether `candidate` is a strictly higher dotted version than `current`: pieces split at ".", empty
// pieces dropped, each read as a signed 64-bit decimal (0 when it is not one), missing positions 0.
bool isNewer(const QString &candidate, const QString &current);

std::optional<Payload> decode(const QByteArray &body);

// The update a readable reply announces against `current`, or none when it announces nothing newer.
std::optional<AppUpdateInfo> offer(const Payload &payload, const QString &current);

} // namespace AppUpdateChecker

// One check against the update server: a GET of its version endpoint, answered through `finished` with
// the update found, or none for every failure. A server address that is not trusted (`ServerURL`) makes
// no request and reports none on the next turn of the event loop.
//
// Whoever starts it owns it; deleting it aborts the request, and nothing is reported after that.
//
// Thread contract: main thread.
class UpdateCheck : public QObject {
    Q_OBJECT

public:
    UpdateCheck(QNetworkAccessManager &network, const QString &serverBase, const QString &currentVersion,
        std::chrono::milliseconds deadline = AppUpdateChecker::deadline, QObject *parent = nullptr);
    ~UpdateCheck() override;

signals:
    void finished(const std::optional<AppUpdateInfo> &update);

private:
    QPointer<HttpExchange> m_exchange;
};
