/*
 * Runs one HTTP request and reports its outcome exactly once. The reply finishing, the deadline,
 * an oversized body and `abort` all lead to `end`, where the first to arrive settles the result
 * and later ones are ignored. After reporting, the exchange deletes itself together with its
 * reply, so receivers must not keep the pointer.
 */
#include "shell/HttpExchange.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

HttpExchange *HttpExchange::get(
    QNetworkAccessManager &network, const QUrl &url, std::chrono::milliseconds deadline, qint64 bodyCap)
{
    auto *exchange = new HttpExchange(network.get(request(url)), deadline, bodyCap);
    exchange->setParent(&network);
    return exchange;
}

HttpExchange *HttpExchange::post(QNetworkAccessManager &network, const QUrl &url,
    const QByteArray &contentType, const QByteArray &body, std::chrono::milliseconds deadline)
{
    QNetworkRequest message = request(url);
    message.setRawHeader(QByteArrayLiteral("Content-Type"), contentType);
    // The answer's body is never read; a small cap keeps a chatty server from filling memory.
    auto *exchange = new HttpExchange(network.post(message, body), deadline, 64 * 1024);
    exchange->setParent(&network);
    return exchange;
}

QNetworkRequest HttpExchange::request(const QUrl &url)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    return request;
}

HttpExchange::HttpExchange(QNetworkReply *reply, std::chrono::milliseconds deadline, qint64 bodyCap)
    : m_reply(reply)
    , m_deadline(new QTimer(this))
    , m_bodyCap(bodyCap)
{
    // The reply now goes when the exchange does, rather than staying with the network manager.
    reply->setParent(this);
    m_deadline->setSingleShot(true);
    connect(m_deadline, &QTimer::timeout, this, [this] { end(false); });
    m_deadline->start(deadline);
    // `total` is -1 while the length is unknown, so then only the received count can trip the cap.
    connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        if (received > m_bodyCap || total > m_bodyCap)
            end(false);
    });
    connect(reply, &QNetworkReply::finished, this, [this] {
        // An error status still counts as an answer; a failure below HTTP (refused, reset, cut short) does
        // not, even after a status line arrived.
        const QNetworkReply::NetworkError error = m_reply->error();
        // Qt numbers connection and proxy errors below `ContentAccessDenied` and errors about the
        // content from there up. A 404 thus counts as answered, while a connection closed halfway
        // does not.
        const bool transport = error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
        end(m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid() && !transport);
    });
}

void HttpExchange::abort()
{
    end(false);
}

void HttpExchange::end(bool answered)
{
    if (m_ended)
        return;
    m_ended = true;
    m_deadline->stop();
    Outcome outcome;
    if (answered && m_reply) {
        outcome.answered = true;
        outcome.status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Reading one byte past the cap tells a full body from an oversized one: with a cap of
        // 65536, a read of 65537 bytes discards the whole outcome, status included.
        outcome.body = m_reply->read(m_bodyCap + 1);
        if (outcome.body.size() > m_bodyCap)
            outcome = Outcome {};
    }
    if (m_reply) {
        // `abort` emits the reply's signals at once, so they are disconnected first.
        m_reply->disconnect(this);
        m_reply->abort();
    }
    emit finished(outcome);
    // Deferred because `end` may be running inside a signal of the reply or timer, which are
    // children of this object.
    deleteLater();
}
