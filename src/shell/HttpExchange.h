#pragma once

#include <QByteArray>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// One request to a maker's service with a deadline for the whole exchange (Qt's transfer timeout only
// notices silence, not a server that trickles) and a cap on the reply body. No cache is consulted or
// filled; the only header set is the body's content type.
//
// It reports once through `finished` and then deletes itself. It lives beside the network manager, not
// the view that asked, so closing that view neither cancels nor breaks it; a view that wants to stop it
// calls `abort` (also reported, as not answered).
//
// Thread contract: main thread.
class HttpExchange : public QObject {
    Q_OBJECT

public:
    struct Outcome {
        bool answered = false; // false: not sent, refused, offline, past the deadline, too large
        int status = 0; // the HTTP status when answered
        QByteArray body; // at most the cap
        bool success() const { return answered && status >= 200 && status <= 299; }
    };

    static HttpExchange *get(
        QNetworkAccessManager &network, const QUrl &url, std::chrono::milliseconds deadline, qint64 bodyCap);
    static HttpExchange *post(QNetworkAccessManager &network, const QUrl &url, const QByteArray &contentType,
        const QByteArray &body, std::chrono::milliseconds deadline);

    void abort();

signals:
    void finished(const HttpExchange::Outcome &outcome);

private:
    HttpExchange(QNetworkReply *reply, std::chrono::milliseconds deadline, qint64 bodyCap);
    static QNetworkRequest request(const QUrl &url);
    void end(bool answered);

    QPointer<QNetworkReply> m_reply;
    QTimer *m_deadline;
    qint64 m_bodyCap;
    bool m_ended = false;
};
