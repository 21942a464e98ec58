#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class Desk;

// The way back from background work to the controller: made on the main thread, copied into the work,
// and used from any thread to queue a call that runs on the main thread with the controller, or is
// dropped when the controller is gone by then. The controller pointer is only read on the main thread;
// the queued calls go through a small main-thread object that lives as long as any copy of the path.
//
// Thread contract: construct on the main thread; copy, destroy and `post` on any thread.
class DeskReturn {
public:
    explicit DeskReturn(Desk *desk);

    void post(std::function<void(Desk &desk)> call) const;

private:
    std::shared_ptr<QObject> m_anchor;
    QPointer<Desk> m_desk;
};
