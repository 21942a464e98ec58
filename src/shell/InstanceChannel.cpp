/*
 * Lets a later launch pass its locations to the instance already running. `claim` holds a lock
 * file while it first tries `forward` and, only if nobody answers, starts an `InstanceServer` on
 * the same path. On the other side, `accept` gathers each connection's bytes until
 * `InstanceMessage` judges them whole, acknowledges them and emits the locations.
 */
#include "shell/InstanceChannel.h"

#include "model/Workspace.h"
#include "shell/InstanceMessage.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QTimer>

InstanceServer::InstanceServer(QObject *parent)
    : QObject(parent)
    , m_server(new QLocalServer(this))
{
    // Must be set before `listen`, which creates the socket with these permissions.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &InstanceServer::accept);
}

InstanceServer::~InstanceServer() = default;

bool InstanceServer::listen(const QString &path)
{
    if (m_server->listen(path))
        return true;
    // A socket file is left where a killed instance listened; the caller made sure nobody answers there.
    QLocalServer::removeServer(path);
    return m_server->listen(path);
}

void InstanceServer::accept()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        // One buffer per connection, shared with the lambda, because a message may arrive over
        // several `readyRead` signals.
        auto received = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // Bounds the whole connection, however steadily bytes trickle in. The socket is the
        // timer's context, so nothing fires once it is deleted.
        QTimer::singleShot(messageTimeoutMs, socket, [socket] { socket->abort(); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, received] {
            received->append(socket->readAll());
            switch (InstanceMessage::progress(*received)) {
            case InstanceMessage::Progress::incomplete:
                return;
            case InstanceMessage::Progress::malformed:
                socket->abort();
                return;
            case InstanceMessage::Progress::complete:
                break;
            }
            const std::optional<QList<QUrl>> urls = InstanceMessage::decode(*received);
            received->clear();
            if (!urls) {
                socket->abort();
                return;
            }
            // Acknowledged before the signal is emitted: directly connected slots run inside the
            // emit, and the sender would wait for them. `disconnectFromServer` still lets pending
            // bytes go out.
            socket->write(InstanceMessage::acknowledgement);
            socket->flush();
            socket->disconnectFromServer();
            emit locationsReceived(*urls);
        });
    }
}

namespace InstanceChannel {

QString socketPath()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        return {};
    // The same root gives the same name in every process, and 24 hex digits keep it short however
    // long the root's path is.
    const QByteArray root = Workspace::root().toLocalFile().toUtf8();
    const QByteArray hash = QCryptographicHash::hash(root, QCryptographicHash::Sha256).toHex().left(24);
    return runtime + QStringLiteral("/sorvani-") + QString::fromLatin1(hash);
}

Handover forward(const QString &path, const QStringList &locations)
{
    QLocalSocket socket;
    socket.connectToServer(path);
    // A failed connection is the only case reported as `nobody`; any later failure means an
    // instance was reached.
    if (!socket.waitForConnected(1000))
        return Handover::nobody;
    socket.write(InstanceMessage::encode(locations));
    if (!socket.waitForBytesWritten(acknowledgementTimeoutMs))
        return Handover::unanswered;
    QByteArray answer;
    const QByteArray expected(InstanceMessage::acknowledgement);
    // The two bytes may come separately. The loop also ends when the other side closes or stays
    // silent for the timeout.
    while (answer.size() < expected.size() && socket.waitForReadyRead(acknowledgementTimeoutMs))
        answer += socket.readAll();
    return answer == expected ? Handover::taken : Handover::unanswered;
}

Claim claim(const QString &path, const QStringList &locations)
{
    // An empty `Claim` means `Role::first` without a server: the window still opens, but later
    // launches cannot reach it. The same holds for a lock not obtained and a failed `listen`.
    if (path.isEmpty())
        return {};
    // Held until this function returns, so a second launch tries to connect only after the first
    // is listening or has given up.
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.tryLock(acknowledgementTimeoutMs))
        return {};

    switch (forward(path, locations)) {
    case Handover::taken:
        return { Role::forwarded, nullptr };
    case Handover::unanswered:
        return { Role::failed, nullptr };
    case Handover::nobody:
        break;
    }

    // `listen` may delete the socket file at `path`, which is right only because `forward` has
    // just found nobody there.
    auto server = std::make_unique<InstanceServer>();
    if (!server->listen(path))
        return {};
    return { Role::first, std::move(server) };
}

} // namespace InstanceChannel
