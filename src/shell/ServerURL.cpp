/*
 * Filters addresses by scheme, strict parsing and host, and builds the version endpoint through
 * the same filter, applied to the base and again to the result.
 */
#include "shell/ServerURL.h"

#include <QHostAddress>

namespace ServerURL {
namespace {

bool loopback(const QString &host)
{
    // A name that is not a numeric address gives a null QHostAddress, which is no loopback; no
    // name lookup takes place.
    return host == QStringLiteral("localhost") || QHostAddress(host).isLoopback();
}

} // namespace

std::optional<QUrl> trusted(const QString &text)
{
    const QString address = text.trimmed();
    const bool secure = address.startsWith(QStringLiteral("https://"));
    if (!secure && !address.startsWith(QStringLiteral("http://")))
        return std::nullopt;
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    if (!secure && !loopback(url.host()))
        return std::nullopt;
    return url;
}

std::optional<QUrl> versionEndpoint(const QString &serverBase)
{
    QString base = serverBase.trimmed();
    if (!trusted(base))
        return std::nullopt;
    // A base ending in two slashes loses both, so the appended path starts with just one.
    while (base.endsWith(u'/'))
        base.chop(1);
    return trusted(base + QStringLiteral("/api/version"));
}

} // namespace ServerURL
