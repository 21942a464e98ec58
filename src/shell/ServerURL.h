#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// Which addresses the program talks to or opens: the update server, the download link it answers with,
// the feedback endpoint and the online feedback page all pass through `trusted`. An unauthenticated
// http reply must not pick the link the photographer's browser opens, nor may feedback travel in clear
// text, so only https counts; plain http only towards this machine's loopback (a local test server).
namespace ServerURL {

// The text without surrounding white space, when it begins exactly with "https://", or with "http://" and
// names a loopback host, and parses strictly as a URL with a host; otherwise none.
std::optional<QUrl> trusted(const QString &text);

// The update server's version endpoint: the trusted base without its trailing "/" + "/api/version".
std::optional<QUrl> versionEndpoint(const QString &serverBase);

} // namespace ServerURL
