#pragma once

#include "imaging/PreviewSource.h"
#include "imaging/Ticket.h"

#include <QImage>

#include <functional>
#include <optional>

class PreviewCache;

// One keyed preview load of a sheet, at one size, over `PreviewCache::read`: loading a source (the key)
// answers with its preview or nothing; a memory hit answers within the call. A new key cancels the load of
// the old one, whose answer then never arrives; the key loaded already (running or answered) does
// nothing; no key cancels and waits for none. Destroying the load cancels it.
//
// Thread contract: main thread, like the cache; answers come on the main thread.
class PreviewLoad {
public:
    using Done = std::function<void(std::optional<QImage> preview)>;

    PreviewLoad(PreviewCache &cache, PreviewSize size);
    ~PreviewLoad();
    PreviewLoad(const PreviewLoad &) = delete;
    PreviewLoad &operator=(const PreviewLoad &) = delete;

    // Loads `source` unless it is the key already; `done` is called at most once, for this key only.
    void load(const std::optional<PreviewSource> &source, Done done);

    const std::optional<PreviewSource> &key() const { return m_key; }
    // Whether the current key's answer is still awaited.
    bool running() const { return m_running && !m_ticket.isCancelled(); }

private:
    PreviewCache &m_cache;
    PreviewSize m_size;
    std::optional<PreviewSource> m_key;
    Ticket m_ticket;
    bool m_running = false;
};
