#include "imaging/PreviewCache.h"

#include "imaging/PreviewDisk.h"
#include "imaging/Thumbnail.h"
#include "imaging/WorkerPriority.h"

#include <QCoreApplication>
#include <QPointer>
#include <QRunnable>

#include <algorithm>
#include <atomic>
#include <utility>

// Written by the render step on its work queue, read by the main thread.
struct PreviewCache::RenderState {
    std::atomic<bool> started { false }; // a worker took the step, which may be gone by now
    std::atomic<bool> cancelled { false }; // nobody waits: don't start
};

struct PreviewCache::Work : QRunnable {
    Work(PreviewCache *cache, PreviewSource source, PreviewSize size, QString key, quint64 token,
        std::shared_ptr<RenderState> state)
        : cache(cache)
        , source(std::move(source))
        , size(size)
        , key(std::move(key))
        , token(token)
        , state(std::move(state))
    {
    }

    void run() override
    {
        WorkerPriority::joinBackgroundClass();
        state->started = true;
        if (state->cancelled)
            return;
        PreviewRender::run(
            source, size, key, cache->m_disk, cache->m_decode, [this](std::optional<QImage> picture) {
                QImage half;
                if (picture && size == PreviewSize::detail)
                    half = picture->scaled(std::max(1, picture->width() / 2),
                        std::max(1, picture->height() / 2), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                QMetaObject::invokeMethod(
                    cache,
                    [cache = cache, key = key, token = token, size = size, picture = std::move(picture),
                        half = std::move(half)] { cache->deliver(key, token, picture, half, size); },
                    Qt::QueuedConnection);
            });
    }

    PreviewCache *const cache; // outlives the step: its destructor waits for the queues
    const PreviewSource source;
    const PreviewSize size;
    const QString key;
    const quint64 token;
    const std::shared_ptr<RenderState> state;
};

PreviewCache::PreviewCache(PreviewDisk &disk, PreviewRender::Decode decode, QObject *parent)
    : QObject(parent)
    , m_disk(disk)
    , m_decode(std::move(decode))
{
    m_previewWork.setObjectName(QStringLiteral("Sorvani previews"));
    m_previewWork.setMaxThreadCount(3);
    m_thumbnailWork.setObjectName(QStringLiteral("Sorvani thumbnails"));
    m_thumbnailWork.setMaxThreadCount(4);
}

PreviewCache::~PreviewCache()
{
    m_previewWork.clear();
    m_thumbnailWork.clear();
    waitForRenders();
}

PreviewCache &PreviewCache::shared()
{
    static QPointer<PreviewCache> cache;
    if (!cache) {
        const auto decode = [](const QString &file, int maxSize) { return Intake::thumbnail(file, maxSize); };
        cache = new PreviewCache(PreviewDisk::shared(), decode, QCoreApplication::instance());
        // A render scaling a picture runs on Qt's own image thread pool too, and the application ends that
        // pool before it deletes its children: a render caught in between would wait for it forever, and
        // the application's end for the render. The post routines run before either.
        qAddPostRoutine([] { delete cache.data(); });
    }
    return *cache;
}

void PreviewCache::read(const PreviewSource &source, PreviewSize size, const Ticket &ticket, Callback done)
{
    if (ticket.isCancelled()) {
        done(std::nullopt);
        return;
    }
    const QString key = source.key(size);
    if (const Held *hit = memory(size).object(key)) {
        done(hit->picture);
        return;
    }

    auto flight = m_flights.find(key);
    if (flight == m_flights.end()) {
        flight = m_flights.insert(key, Flight {});
        startFlight(source, size, key, *flight);
    }
    const quint64 listener = ++m_lastId;
    Ticket held = ticket;
    const Ticket::HandlerId handler = held.onCancel([cache = QPointer(this), key, listener] {
        if (cache) {
            QMetaObject::invokeMethod(
                cache, [cache, key, listener] { cache->cancelWaiter(key, listener); }, Qt::QueuedConnection);
        }
    });
    flight->listeners.emplace(listener, Listener { std::move(done), held, handler });
}

void PreviewCache::prefetch(const QList<PreviewSource> &sources, PreviewSize size)
{
    for (Ticket &task : m_prefetchTasks)
        task.cancel();
    m_prefetchTasks.clear();
    for (const PreviewSource &source : sources) {
        if (memory(size).contains(source.key(size)))
            continue;
        const Ticket task;
        m_prefetchTasks.append(task);
        QMetaObject::invokeMethod(
            this,
            [this, source, size, task] { read(source, size, task, [](const std::optional<QImage> &) {}); },
            Qt::QueuedConnection);
    }
}

std::optional<QImage> PreviewCache::cached(const PreviewSource &source, PreviewSize size) const
{
    if (const Held *hit = memory(size).object(source.key(size)))
        return hit->picture;
    return std::nullopt;
}

std::optional<QImage> PreviewCache::cachedHalfDetail(const PreviewSource &source) const
{
    const Held *hit = m_details.object(source.key(PreviewSize::detail));
    if (hit && !hit->half.isNull())
        return hit->half;
    return std::nullopt;
}

void PreviewCache::waitForRenders()
{
    m_previewWork.waitForDone();
    m_thumbnailWork.waitForDone();
}

void PreviewCache::startFlight(
    const PreviewSource &source, PreviewSize size, const QString &key, Flight &flight)
{
    flight.token = ++m_lastId;
    flight.state = std::make_shared<RenderState>();
    flight.queue = &queue(size);
    flight.work = new Work(this, source, size, key, flight.token, flight.state);
    flight.queue->start(flight.work);
}

void PreviewCache::cancelWaiter(const QString &key, quint64 listener)
{
    const auto flight = m_flights.find(key);
    if (flight == m_flights.end())
        return;
    auto waiter = flight->listeners.extract(listener);
    if (waiter.empty())
        return; // already answered
    if (flight->listeners.empty() && !flight->state->started) {
        // Nobody waits and no worker has taken the render: take it off its queue. Should a worker take it
        // all the same, it either sees the cancel or delivers to no flight of its token and is dropped.
        // A render already taken keeps its flight, so that its picture still fills the cache.
        flight->state->cancelled = true;
        if (flight->queue->tryTake(flight->work))
            delete flight->work;
        m_flights.erase(flight);
    }
    waiter.mapped().done(std::nullopt);
}

void PreviewCache::deliver(const QString &key, quint64 token, const std::optional<QImage> &picture,
    const QImage &half, PreviewSize size)
{
    const auto found = m_flights.find(key);
    if (found == m_flights.end() || found->token != token)
        return; // a render whose flight ended or was replaced
    const Flight flight = std::move(*found);
    m_flights.erase(found);
    if (picture) {
        const auto bytes
            = [](const QImage &image) { return qsizetype(image.bytesPerLine()) * image.height(); };
        memory(size).insert(key, new Held { *picture, half }, bytes(*picture) + bytes(half));
    }
    for (const auto &[id, listener] : flight.listeners) {
        Ticket ticket = listener.ticket;
        ticket.removeHandler(listener.handler);
        listener.done(picture);
    }
}

QCache<QString, PreviewCache::Held> &PreviewCache::memory(PreviewSize size) const
{
    switch (size) {
    case PreviewSize::thumbnail:
        return m_thumbnails;
    case PreviewSize::fit:
        return m_previews;
    case PreviewSize::detail:
        return m_details;
    }
    Q_UNREACHABLE();
}

QThreadPool &PreviewCache::queue(PreviewSize size)
{
    return size == PreviewSize::thumbnail ? m_thumbnailWork : m_previewWork;
}
