/*
 * Makes the manager at the first call and returns that one while it lives.
 */
#include "shell/Network.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QPointer>

QNetworkAccessManager &sharedNetwork()
{
    // Turns null when the application deletes the manager, so no stale address is returned.
    static QPointer<QNetworkAccessManager> network;
    if (!network)
        network = new QNetworkAccessManager(QCoreApplication::instance());
    return *network;
}
