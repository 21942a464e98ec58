#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

class QLocalServer;

// One running instance per data root. The desktop starts a new process for every folder opened onto the
// application; that process hands its locations to the instance already running on the same data root
// and ends without a window. The running instance listens on a local socket in the user's runtime folder
// (only the user may connect), named by a hash of the data root; the choice between listening and
// handing over is made under a lock file, so two launches at once never both listen. The socket of an
// instance that was killed is found dead and replaced.
//
// Each connection may send one message (`InstanceMessage`) of at most 1 MiB within 2 s; a whole, valid
// message is acknowledged and its locations reported; anything else closes the connection and changes
// nothing.
//
// Thread contract: main thread.
class InstanceServer : public QObject {
    Q_OBJECT

public:
    static constexpr int messageTimeoutMs = 2000;

    explicit InstanceServer(QObject *parent = nullptr);
    ~InstanceServer() override;

    // Listens at `path`, replacing a socket file nobody listens on. False when that fails.
    bool listen(const QString &path);

signals:
    // The locations of one accepted message, in order (possibly none).
    void locationsReceived(const QList<QUrl> &urls);

private:
    void accept();

    QLocalServer *m_server;
};

namespace InstanceChannel {

constexpr int acknowledgementTimeoutMs = 5000;

// The socket of the current data root in the runtime folder; empty when the user has no runtime folder.
QString socketPath();

enum class Role {
    first, // this process shows the window (listening when it could)
    forwarded, // the running instance took the locations: end without a window
    failed, // a running instance was found but did not acknowledge
};

struct Claim {
    Role role = Role::first;
    std::unique_ptr<InstanceServer> server; // set when this process listens
};

// Hands `locations` (absolute paths) to the instance listening at `path`, or, when none does, starts
// listening there.
Claim claim(const QString &path, const QStringList &locations);

enum class Handover {
    nobody, // no instance listens at the path
    taken, // the instance acknowledged the locations
    unanswered, // an instance was reached but did not acknowledge in time
};

// Sends `locations` to the instance at `path` and waits for its acknowledgement.
Handover forward(const QString &path, const QStringList &locations);

} // namespace InstanceChannel
