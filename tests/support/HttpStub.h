#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

class QTcpServer;
class QTcpSocket;

// A scripted HTTP server on 127.0.0.1 at a free port, for tests of the program's requests. It records each
// request (method, path, headers, body) and answers it with the next step of its script: a status with a
// body, silence (the request is never answered) or a closed connection. Once the script runs out it
// answers 404.
//
// Thread contract: the test's main thread; it answers from the event loop.
class HttpStub : public QObject {
    Q_OBJECT

public:
    struct Request {
        QByteArray method;
        QByteArray path;
        QHash<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };
    struct Step {
        enum class Kind { reply, silence, close };
        Kind kind = Kind::reply;
        int status = 200;
        QByteArray body;
    };
    static Step reply(int status, const QByteArray &body = {}) { return { Step::Kind::reply, status, body }; }
    static Step silence() { return { Step::Kind::silence, 0, {} }; }
    static Step close() { return { Step::Kind::close, 0, {} }; }

    explicit HttpStub(QList<Step> script = {});
    ~HttpStub() override;

    // "http://127.0.0.1:<port>" followed by `path`.
    QString url(const QString &path = {}) const;
    quint16 port() const;
    const QList<Request> &requests() const { return m_requests; }
    // Connections accepted so far, whether or not a request arrived on them.
    int connections() const { return m_connections; }

signals:
    void requested();

private:
    void read(QTcpSocket *socket);

    QTcpServer *m_server;
    QList<Step> m_script;
    QList<Request> m_requests;
    QHash<QTcpSocket *, QByteArray> m_pending;
    int m_connections = 0;
};
