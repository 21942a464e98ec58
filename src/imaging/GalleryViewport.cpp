/*
 * Holds thumbnail requests in a waiting table and lets a few at a time through to the cache's
 * reader. loadThumbnail parks a continuation in m_waiting; scheduleThumbnails posts a single
 * drain, which sits out any scrolling pause before startThumbnails ranks the waiting cards and
 * resumes the best of them. A read that ends passes through finished, which returns its slot and
 * schedules again. viewportChanged updates the rectangle used for ranking and the pause that
 * drains respect.
 */
#include "imaging/GalleryViewport.h"

#include "imaging/MarqueeCanvas.h"

#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// When a waiting card may be granted a slot: 0 visible, 1 near, 2 position unknown; nothing while it is
// far away.
std::optional<int> grantRank(const std::optional<QRectF> &viewport, const std::optional<QRectF> &nearBand,
    const QHash<QString, QRectF> &frames, const QString &photoID)
{
    const auto frame = frames.constFind(photoID);
    if (!viewport || frame == frames.cend())
        return 2;
    if (frame->intersects(*viewport))
        return 0;
    if (frame->intersects(*nearBand))
        return 1;
    return std::nullopt;
}

} // namespace

double GalleryViewport::uptime()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

GalleryViewport::GalleryViewport(PreviewCache &cache, Clock clock, QObject *parent)
    : QObject(parent)
    , m_cache(cache)
    , m_clock(std::move(clock))
{
}

MarqueeCanvas *GalleryViewport::canvas() const
{
    // The raw pointer isn't cleared when the canvas dies, so the QPointer decides whether it may
    // be handed out.
    return m_canvasLife ? m_canvas : nullptr;
}

void GalleryViewport::setCanvas(MarqueeCanvas *canvas)
{
    m_canvas = canvas;
    m_canvasLife = canvas ? canvas->lifetime() : nullptr;
}

void GalleryViewport::loadThumbnail(
    const PreviewSource &source, const QString &photoID, const Ticket &ticket, PreviewCache::Callback done)
{
    // Looked up before the ticket is checked, so a cached picture reaches even a cancelled
    // request, inside this call.
    if (std::optional<QImage> hit = m_cache.cached(source, PreviewSize::thumbnail)) {
        done(std::move(hit));
        return;
    }
    if (ticket.isCancelled()) {
        done(std::nullopt);
        return;
    }
    const quint64 id = ++m_lastRequest;
    Ticket held = ticket;
    // The handler leaves m_waiting alone and posts withdraw to the viewport's event loop. The
    // grant may therefore come first, and withdraw then finds no entry.
    const Ticket::HandlerId handler = held.onCancel([viewport = QPointer(this), id] {
        if (viewport) {
            QMetaObject::invokeMethod(
                viewport, [viewport, id] { viewport->withdraw(id); }, Qt::QueuedConnection);
        }
    });
    auto resume = [this, source, held, handler, done = std::move(done)](bool grant) mutable {
        held.removeHandler(handler);
        if (grant)
            granted(source, held, done);
        else
            done(std::nullopt);
    };
    m_waiting.insert(id, ThumbnailRequest { photoID, std::move(resume) });
    scheduleThumbnails();
}

void GalleryViewport::granted(
    const PreviewSource &source, const Ticket &ticket, const PreviewCache::Callback &done)
{
    // A ticket cancelled since the request makes the read answer nothing at once, which frees the slot.
    m_cache.read(source, PreviewSize::thumbnail, ticket,
        [viewport = QPointer(this), done](std::optional<QImage> picture) {
            // The slot is returned before done runs; done still gets its answer when the viewport
            // is gone.
            if (viewport)
                viewport->finished();
            done(std::move(picture));
        });
}

void GalleryViewport::finished()
{
    --m_activeThumbs;
    scheduleThumbnails();
}

void GalleryViewport::viewportChanged(const std::optional<QRectF> &visible, MarqueeCanvas *from)
{
    // Without the first test, a null from would match a missing canvas.
    if (!canvas() || canvas() != from)
        return;
    const double now = m_clock();
    if (!visible) {
        m_latestMotion.reset();
        m_pauseUntil = 0;
        m_viewport.reset();
        scheduleThumbnails();
        return;
    }
    if (!m_viewport) { // a first rectangle never counts as fast
        m_latestMotion.reset();
        m_pauseUntil = 0;
    } else if (const double dy = visible->top() - m_viewport->top(); dy != 0) {
        const double step = std::abs(dy);
        // In a viewport 800 high, a single step of 360 is fast at any speed. A step of 20 after 10
        // ms makes 2000 points per second and is fast; after 20 ms it makes 1000 and is not. The 8
        // ms floor also prevents a division by zero. During a pause, any vertical move extends it.
        const bool fast = step >= jumpFraction * m_viewport->height()
            || (step >= minimumStep && m_latestMotion
                && step / std::max(now - *m_latestMotion, shortestInterval) > fastSpeed)
            || now < m_pauseUntil;
        if (fast)
            m_pauseUntil = now + pause;
        m_latestMotion = now;
    }
    m_viewport = visible->isEmpty() ? std::nullopt : visible;
    scheduleThumbnails();
}

void GalleryViewport::scheduleThumbnails()
{
    if (m_draining || m_waiting.isEmpty() || m_activeThumbs >= maxLoads)
        return;
    m_draining = true;
    QMetaObject::invokeMethod(
        this, [this] { drain(); }, Qt::QueuedConnection);
}

void GalleryViewport::drain()
{
    const double delay = m_pauseUntil - m_clock();
    if (delay > 0) {
        // Rounded up so that the timer doesn't undershoot the pause: 12.3 ms left becomes 13.
        // m_draining stays true meanwhile, so no second timer is started.
        const auto wait = std::chrono::milliseconds(qint64(std::ceil(delay * 1000)));
        QTimer::singleShot(wait, Qt::PreciseTimer, this, [this] { endDrain(); });
        return;
    }
    endDrain();
}

void GalleryViewport::endDrain()
{
    // Cleared first, or scheduleThumbnails below would return without posting anything.
    m_draining = false;
    if (m_clock() < m_pauseUntil) // the pause was extended meanwhile
        scheduleThumbnails();
    else
        startThumbnails();
}

void GalleryViewport::startThumbnails()
{
    std::optional<QRectF> nearBand;
    if (m_viewport) {
        // A height of 800 adds 480 above and below.
        const double margin = nearFraction * m_viewport->height();
        nearBand = m_viewport->adjusted(0, -margin, 0, margin);
    }
    std::vector<std::pair<int, quint64>> ranked;
    for (auto request = m_waiting.cbegin(); request != m_waiting.cend(); ++request) {
        if (const std::optional<int> rank = grantRank(m_viewport, nearBand, m_frames, request->photoID))
            ranked.emplace_back(*rank, request.key());
    }
    std::stable_sort(
        ranked.begin(), ranked.end(), [](const auto &a, const auto &b) { return a.first < b.first; });

    const qsizetype free = std::min(qsizetype(maxLoads - m_activeThumbs), qsizetype(ranked.size()));
    for (qsizetype i = 0; i < free; ++i) {
        const auto request = m_waiting.find(ranked[i].second);
        if (request == m_waiting.end())
            continue;
        // Removed from the table before resuming, because a callback may change m_waiting. The
        // slot is counted before resuming too, because a read that answers at once reaches
        // finished, which decrements the count.
        ThumbnailRequest grant = std::move(*request);
        m_waiting.erase(request);
        ++m_activeThumbs;
        grant.resume(true);
    }
}

void GalleryViewport::withdraw(quint64 id)
{
    const auto request = m_waiting.find(id);
    if (request == m_waiting.end())
        return; // granted already
    ThumbnailRequest withdrawn = std::move(*request);
    m_waiting.erase(request);
    withdrawn.resume(false);
}

void GalleryViewport::clear()
{
    m_origin.reset();
    if (MarqueeCanvas *band = canvas())
        band->setSelection(std::nullopt);
}

bool GalleryViewport::isSecondClick(const QString &photoID)
{
    // Call once per click, as the remembered card is replaced each time. With a count of 2, A
    // followed by B gives false; a third click on A has count 3 and also gives false.
    const bool second = m_clickCount == 2 && m_previousClickID == photoID;
    m_previousClickID = photoID;
    return second;
}
