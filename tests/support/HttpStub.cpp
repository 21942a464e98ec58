/*
 * Accepts local connections, cuts each one's byte stream into whole requests and plays one script
 * step per request. Bytes go from a socket's readyRead into that socket's buffer in m_pending, and
 * read() takes requests off its front until an incomplete one is left. The script is shared by the
 * connections, so steps are used up in the order in which requests become complete, whichever
 * socket brings them.
 */
#include "HttpStub.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

HttpStub::HttpStub(QList<Step> script)
    : m_server(new QTcpServer(this))
    , m_script(std::move(script))
{
    m_server->listen(QHostAddress::LocalHost, 0);
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server->nextPendingConnection()) {
            ++m_connections;
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                m_pending.remove(socket);
                socket->deleteLater();
            });
        }
    });
}

HttpStub::~HttpStub() = default;

quint16 HttpStub::port() const
{
    return m_server->serverPort();
}

QString HttpStub::url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path);
}

// Requests are taken whole (head and a Content-Length body), several on one kept-alive connection.
void HttpStub::read(QTcpSocket *socket)
{
    QByteArray &buffer = m_pending[socket];
    buffer += socket->readAll();
    for (;;) {
        const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        // Splitting at the line feed leaves a carriage return on the lines, which the trimmed()
        // calls below remove.
        const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
        Request request;
        const QList<QByteArray> start = lines.value(0).trimmed().split(' ');
        request.method = start.value(0);
        request.path = start.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers.insert(
                    lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        const qsizetype length = request.headers.value("content-length", "0").toLongLong();
        // With the blank line found at 60 and a 10-byte body, 74 bytes are needed. With fewer, the
        // buffer stays whole and the next readyRead parses the head again.
        if (buffer.size() < headEnd + 4 + length)
            return;
        request.body = buffer.mid(headEnd + 4, length);
        buffer.remove(0, headEnd + 4 + length);
        m_requests.append(request);

        const Step step = m_script.isEmpty() ? reply(404) : m_script.takeFirst();
        switch (step.kind) {
        case Step::Kind::reply:
            socket->write("HTTP/1.1 " + QByteArray::number(step.status)
                + " Stub\r\nContent-Type: application/json\r\n"
                + "Content-Length: " + QByteArray::number(step.body.size()) + "\r\n\r\n" + step.body);
            break;
        case Step::Kind::silence:
            break;
        case Step::Kind::close:
            socket->disconnectFromHost();
            break;
        }
        emit requested();
        // disconnectFromHost() can emit disconnected at once, and its handler removes the
        // m_pending entry that buffer refers to, so the loop must not go round again.
        if (step.kind == Step::Kind::close)
            return;
    }
}
