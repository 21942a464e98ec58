#include "sheets/PreviewLoad.h"

#include "imaging/PreviewCache.h"

PreviewLoad::PreviewLoad(PreviewCache &cache, PreviewSize size)
    : m_cache(cache)
    , m_size(size)
{
}

PreviewLoad::~PreviewLoad()
{
    m_ticket.cancel();
}

void PreviewLoad::load(const std::optional<PreviewSource> &source, Done done)
{
    if (source == m_key)
        return;
    m_ticket.cancel();
    m_ticket = Ticket();
    m_key = source;
    m_running = false;
    if (!source)
        return;
    m_running = true;
    // The answer checks the ticket it was asked with: once the load has moved to another key or is gone,
    // that ticket is cancelled and the answer is dropped without touching the load.
    const Ticket ticket = m_ticket;
    m_cache.read(
        *source, m_size, ticket, [this, ticket, done = std::move(done)](std::optional<QImage> preview) {
            if (ticket.isCancelled())
                return;
            m_running = false;
            done(std::move(preview));
        });
}
