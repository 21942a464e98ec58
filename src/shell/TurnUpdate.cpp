#include "shell/TurnUpdate.h"

#include <QMetaObject>
#include <QObject>

TurnUpdate::TurnUpdate(QObject *owner, std::function<void()> update)
    : m_owner(owner)
    , m_update(std::move(update))
{
}

void TurnUpdate::request()
{
    if (m_pending)
        return;
    m_pending = true;
    // Queued on the owner: a pending call goes with it.
    QMetaObject::invokeMethod(
        m_owner,
        [this] {
            m_pending = false;
            m_update();
        },
        Qt::QueuedConnection);
}
