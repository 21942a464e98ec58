/*
 * Hands calls to the application's event loop, queued even when posted from the main thread, so
 * none runs inside `post` itself.
 */
#include "workspace/DeskReturn.h"

#include "workspace/Desk.h"

#include <QCoreApplication>
#include <QMetaObject>

DeskReturn::DeskReturn(Desk *desk)
    : m_desk(desk)
{
}

void DeskReturn::post(std::function<void(Desk &desk)> call) const
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [desk = m_desk, call = std::move(call)] {
            if (desk)
                call(*desk);
        },
        Qt::QueuedConnection);
}
