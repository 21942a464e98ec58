#pragma once

#include <QPointer>

#include <functional>

class Desk;

// The way back from background work to the controller: made on the main thread, copied into the work,
// and used from any thread to queue a call that runs on the main thread with the controller, or is
// dropped when the controller is gone by then. The controller pointer is only read on the main thread.
// The calls are queued on the application object, which outlives every run, so a call is never lost to
// an intermediate object deleted before the call's turn (deferred deletions may be processed first).
//
// Thread contract: construct on the main thread; copy, destroy and `post` on any thread.
class DeskReturn {
public:
    explicit DeskReturn(Desk *desk);

    void post(std::function<void(Desk &desk)> call) const;

private:
    QPointer<Desk> m_desk;
};
