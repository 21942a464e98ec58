#pragma once

#include <functional>

class QObject;

// Runs an update on the next turn of the event loop, once however often it was asked for during this
// turn: a view that follows many change signals (a status click sets every gallery filter) is brought up
// to date once, after the burst.
//
// Thread contract: main thread. Held by `owner` (as a member); the update never runs once `owner` is gone.
class TurnUpdate {
public:
    TurnUpdate(QObject *owner, std::function<void()> update);

    TurnUpdate(const TurnUpdate &) = delete;
    TurnUpdate &operator=(const TurnUpdate &) = delete;

    void request();
    // Whether an update is waiting for the next turn.
    bool pending() const { return m_pending; }

private:
    QObject *m_owner;
    std::function<void()> m_update;
    bool m_pending = false;
};
