/*
 * Runs a real instance server on a local socket and talks to it as a second instance would.
 * `claim` makes the server, which lives in the test's thread, while `forward` or the raw
 * `exchange` blocks in another thread under `whileServing`; without that split the two would wait
 * for each other. The tests cover the socket's path, a good handover, refused messages, a leftover
 * socket file and a start without a path.
 */
#include "ShellFixture.h"

#include "shell/InstanceChannel.h"
#include "shell/InstanceMessage.h"

#include <QCoreApplication>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QtEndian>

#include <future>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Runs `work` on another thread while this one serves the event loop, and gives its result.
template <class Work> auto whileServing(Work work)
{
    // The launch policy is needed: a deferred task would never report ready, and the loop below
    // would not end.
    auto result = std::async(std::launch::async, work);
    while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Handles events that arrived just as the work finished, so that signals caused by it are
    // counted before the caller looks at its spy.
    QCoreApplication::processEvents();
    return result.get();
}

// Sends raw bytes on one connection and returns whatever came back before the server closed it.
QByteArray exchange(const QString &path, const QByteArray &bytes)
{
    // Created inside the function, so the socket belongs to the worker thread that uses it.
    QLocalSocket socket;
    socket.connectToServer(path);
    // This text differs from the empty answer expected for a refused message, so a failed
    // connection cannot pass for a refusal.
    if (!socket.waitForConnected(2000))
        return "<no connection>";
    // Empty bytes mean a client that connects and says nothing.
    if (!bytes.isEmpty()) {
        socket.write(bytes);
        socket.waitForBytesWritten(2000);
    }
    QByteArray answer;
    while (socket.state() == QLocalSocket::ConnectedState && socket.waitForReadyRead(4000))
        answer += socket.readAll();
    // Bytes may still be buffered when the connection closes and the loop ends, so they are read
    // here.
    return answer + socket.readAll();
}

QByteArray framed(const QByteArray &body)
{
    // Four bytes of length, highest first, then the body: a body of 10 bytes is preceded by 00 00
    // 00 0a.
    QByteArray message(4, '\0');
    qToBigEndian<quint32>(quint32(body.size()), message.data());
    return message + body;
}

class InstanceChannelTest : public ShellTest { };

TEST_F(InstanceChannelTest, TheSocketLivesInTheRuntimeFolderNamedByTheDataRoot)
{
    const QString path = InstanceChannel::socketPath();
    EXPECT_TRUE(path.startsWith(runtime() + QStringLiteral("/sorvani-"))) << path.toStdString();
    // Another data root must give another path, so instances working on different data do not
    // reach each other.
    ScopedEnv other("LUMARETH_WORKSPACE", scratch(QStringLiteral("other")).toUtf8());
    EXPECT_NE(InstanceChannel::socketPath(), path);
}

TEST_F(InstanceChannelTest, AValidMessageIsAcknowledgedAndReported)
{
    InstanceChannel::Claim claim = InstanceChannel::claim(InstanceChannel::socketPath(), {});
    ASSERT_EQ(claim.role, InstanceChannel::Role::first);
    ASSERT_TRUE(claim.server);
    // The spy has to exist before the message is sent, as it records only later signals.
    QSignalSpy received(claim.server.get(), &InstanceServer::locationsReceived);

    const QStringList paths = { QStringLiteral("/a"), QStringLiteral("/b"), QStringLiteral("/c") };
    const QString path = InstanceChannel::socketPath();
    EXPECT_EQ(whileServing([&] { return InstanceChannel::forward(path, paths); }),
        InstanceChannel::Handover::taken);
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0][0].value<QList<QUrl>>(),
        QList<QUrl>({ QUrl::fromLocalFile("/a"), QUrl::fromLocalFile("/b"), QUrl::fromLocalFile("/c") }));
    // Qt's permission flags are hexadecimal digits, not octal: 0x0070 covers the group and 0x0007
    // everyone else, so only the owner may have access to the folder.
    EXPECT_EQ(QFile::permissions(runtime()) & 0x0077, 0);
}

TEST_F(InstanceChannelTest, BadMessagesChangeNothing)
{
    InstanceChannel::Claim claim = InstanceChannel::claim(InstanceChannel::socketPath(), {});
    ASSERT_TRUE(claim.server);
    QSignalSpy received(claim.server.get(), &InstanceServer::locationsReceived);
    const QString path = InstanceChannel::socketPath();

    struct Row {
        const char *name;
        QByteArray bytes;
    };
    const Row rows[] = {
        { "garbage", QByteArray("GET / HTTP/1.1\r\n\r\n") },
        { "oversize", framed(QByteArray(InstanceMessage::maxBytes, '[')) },
        { "relative path", framed(R"(["/photos","shoot"])") },
        { "not json", framed("nonsense") },
        { "silence", QByteArray() },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // A refused message gets no answer at all, unlike the "ok" a good one gets.
        EXPECT_EQ(whileServing([&] { return exchange(path, row.bytes); }), QByteArray());
        EXPECT_EQ(received.size(), 0);
    }
    // The server still takes a good message afterwards.
    EXPECT_EQ(whileServing([&] { return exchange(path, InstanceMessage::encode({ "/x" })); }), "ok");
    EXPECT_EQ(received.size(), 1);
}

TEST_F(InstanceChannelTest, AKilledInstancesSocketIsReplaced)
{
    const QString path = InstanceChannel::socketPath();
    // A socket file that nobody listens on, as a killed process leaves it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // Zeroed first, so the copied path is followed by the terminating null that the copy itself
    // does not write.
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray name = path.toLocal8Bit();
    std::copy(name.begin(), name.end(), address.sun_path);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ::close(fd);
    ASSERT_TRUE(QFile::exists(path));

    InstanceChannel::Claim claim = InstanceChannel::claim(path, { QStringLiteral("/a") });
    EXPECT_EQ(claim.role, InstanceChannel::Role::first);
    ASSERT_TRUE(claim.server);
    // Shows that the new server really listens on the old path; an empty list of locations is a
    // valid message too.
    EXPECT_EQ(
        whileServing([&] { return InstanceChannel::forward(path, {}); }), InstanceChannel::Handover::taken);
}

TEST_F(InstanceChannelTest, WithoutARuntimeFolderTheWindowStillOpens)
{
    // Without a path there is nothing to listen on, yet the role is still `first`, so a caller
    // must not take that role as proof of a server.
    const InstanceChannel::Claim claim = InstanceChannel::claim(QString(), { QStringLiteral("/a") });
    EXPECT_EQ(claim.role, InstanceChannel::Role::first);
    EXPECT_FALSE(claim.server);
}

} // namespace
