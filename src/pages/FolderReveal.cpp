#include "pages/FolderReveal.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QStringList>

namespace {

// Asks the file manager over the session bus to show `item` with `method` ("ShowItems", "ShowFolders");
// without a bus, or when the call fails, opens it with the desktop's default handler.
void askFileManager(const QString &method, const QUrl &item)
{
    if (!item.isLocalFile())
        return;
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        QDesktopServices::openUrl(item);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"), QStringLiteral("org.freedesktop.FileManager1"),
        method);
    call << QStringList { item.toString(QUrl::FullyEncoded) } << QString();
    // The answer comes later: the window never waits for a file manager that is slow to start.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [item](QDBusPendingCallWatcher *finished) {
        if (QDBusPendingReply<>(*finished).isError())
            QDesktopServices::openUrl(item);
        finished->deleteLater();
    });
}

} // namespace

void revealInFileManager(const QUrl &item)
{
    askFileManager(QStringLiteral("ShowItems"), item);
}

void openInFileManager(const QUrl &folder)
{
    askFileManager(QStringLiteral("ShowFolders"), folder);
}
