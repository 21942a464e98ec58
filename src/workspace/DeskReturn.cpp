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
    // The queued call holds the anchor: once the work drops its copies, the anchor's deferred deletion
    // may be handled before the call (an event loop that handles deferred deletions first), and deleting
    // the anchor would drop the call with it.
    QMetaObject::invokeMethod(
        m_anchor.get(),
        [anchor = m_anchor, desk = m_desk, call = std::move(call)] {
            if (desk)
                call(*desk);
        },
        Qt::QueuedConnection);
}
