#include "workspace/DeskReturn.h"

#include "workspace/Desk.h"

#include <QMetaObject>

DeskReturn::DeskReturn(Desk *desk)
    : m_anchor(new QObject, [](QObject *anchor) { anchor->deleteLater(); })
    , m_desk(desk)
{
}

void DeskReturn::post(std::function<void(Desk &desk)> call) const
{
    QMetaObject::invokeMethod(
        m_anchor.get(),
        [desk = m_desk, call = std::move(call)] {
            if (desk)
                call(*desk);
        },
        Qt::QueuedConnection);
}
