/*
 * Keeps cancellation in state shared by a ticket's copies and runs its handlers in order of
 * registration.
 */
#include "imaging/Ticket.h"

#include <utility>

Ticket::Ticket()
    : m_state(std::make_shared<State>())
{
}

void Ticket::cancel()
{
    if (m_state->cancelled)
        return;
    m_state->cancelled = true;
    // Moving the handlers out first lets one call removeHandler without disturbing this loop.
    const auto handlers = std::exchange(m_state->handlers, {});
    for (const auto &[id, handler] : handlers)
        handler();
}

bool Ticket::isCancelled() const
{
    return m_state->cancelled;
}

Ticket::HandlerId Ticket::onCancel(std::function<void()> handler)
{
    const HandlerId id = ++m_state->next;
    if (!m_state->cancelled)
        m_state->handlers.emplace(id, std::move(handler));
    return id;
}

void Ticket::removeHandler(HandlerId id)
{
    m_state->handlers.erase(id);
}
