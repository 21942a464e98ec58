#pragma once

#include <QtGlobal>

#include <functional>
#include <map>
#include <memory>

// The handle a caller holds while a main-thread service (the preview caches, the thumbnail scheduler)
// works for it and answers through a callback: cancelling the ticket ends the caller's wait with nothing.
// Copies share one state, so a service keeps a copy and sees a cancellation made through any other.
//
// Thread contract: main thread only; nothing is locked.
class Ticket {
public:
    Ticket();

    // Marks the ticket cancelled and runs every registered handler once. Later calls do nothing.
    void cancel();
    bool isCancelled() const;

    // For the services: a handler run by a later `cancel`, never when the ticket is already cancelled.
    // A handler must not answer the caller itself; the services post that work to a later turn of the
    // event loop, so a caller never gets its callback from inside its own `cancel`.
    using HandlerId = quint64;
    HandlerId onCancel(std::function<void()> handler);
    // Forgets a handler once its wait has ended; an unknown id does nothing.
    void removeHandler(HandlerId id);

private:
    struct State {
        bool cancelled = false;
        HandlerId next = 0;
        std::map<HandlerId, std::function<void()>> handlers;
    };
    std::shared_ptr<State> m_state;
};
