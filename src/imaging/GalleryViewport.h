#pragma once

#include "imaging/PreviewCache.h"
#include "imaging/PreviewSource.h"
#include "imaging/Ticket.h"

#include <QHash>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

class MarqueeCanvas;

// The review gallery's companion: the grid's geometry (every card's frame and the visible rectangle), a
// little mouse state for the rubber band and double clicks, and the scheduler that decides when each card
// may load its thumbnail. While the grid moves fast no load starts; at most three loads run at a time; free
// slots go to visible cards first, then to cards within 0.6 heights above or below the visible area, then
// to cards whose frame is not known. Cards further away wait until they come near or cancel.
//
// Coordinates are those of the card frames (y growing downwards); times are seconds on a monotonic clock.
//
// Thread contract: main thread only, including every callback; grants happen on a later turn of the event
// loop, never inside the call that asked. Waits still open when the viewport is destroyed are dropped
// unanswered, with the window that owns both.
class GalleryViewport : public QObject {
public:
    // Seconds on a monotonic clock (the system's uptime by default).
    using Clock = std::function<double()>;
    static double uptime();

    // Loads running at most at a time; the pause after a fast move; what counts as fast.
    static constexpr int maxLoads = 3;
    static constexpr double pause = 0.085;
    static constexpr double jumpFraction = 0.45;
    static constexpr double minimumStep = 14;
    static constexpr double fastSpeed = 1250; // points per second
    static constexpr double shortestInterval = 0.008;
    static constexpr double nearFraction = 0.6;

    explicit GalleryViewport(PreviewCache &cache, Clock clock = uptime, QObject *parent = nullptr);

    // The rubber-band canvas over the grid, while it exists; the only accepted reporter.
    MarqueeCanvas *canvas() const;
    void setCanvas(MarqueeCanvas *canvas);

    // Start of the rubber-band drag in progress.
    const std::optional<QPointF> &origin() const { return m_origin; }
    void setOrigin(const std::optional<QPointF> &origin) { m_origin = origin; }
    // Each laid-out card's frame by photo id; the grid replaces the whole table, then calls
    // `scheduleThumbnails`.
    const QHash<QString, QRectF> &frames() const { return m_frames; }
    void setFrames(QHash<QString, QRectF> frames) { m_frames = std::move(frames); }
    // Modifiers and click count of the last mouse-down in the gallery.
    Qt::KeyboardModifiers clickModifiers() const { return m_clickModifiers; }
    void setClickModifiers(Qt::KeyboardModifiers modifiers) { m_clickModifiers = modifiers; }
    int clickCount() const { return m_clickCount; }
    void setClickCount(int count) { m_clickCount = count; }

    // The grid's visible rectangle, never empty.
    const std::optional<QRectF> &viewport() const { return m_viewport; }
    // No load starts before this time.
    double thumbnailPauseUntil() const { return m_pauseUntil; }
    int activeThumbs() const { return m_activeThumbs; }
    qsizetype waitingCount() const { return m_waiting.size(); }

    // A card's thumbnail: at once from the memory cache, else after a slot is granted, through
    // `PreviewCache::read`. `done` gets nothing when the ticket is cancelled first; a granted slot is
    // given back when the read ends, whatever its outcome.
    void loadThumbnail(const PreviewSource &source, const QString &photoID, const Ticket &ticket,
        PreviewCache::Callback done);

    // A report of the visible rectangle (or of none) from a canvas; only the linked canvas counts.
    void viewportChanged(const std::optional<QRectF> &visible, MarqueeCanvas *from);

    // Grants free slots on a later turn of the event loop, once any pause has run out.
    void scheduleThumbnails();

    // Ends a rubber-band drag: no origin, no band on the canvas.
    void clear();

    // Whether this click on a card is the second click of a double click on that same card.
    bool isSecondClick(const QString &photoID);

private:
    // One load waiting for a slot; `resume` is called exactly once: true when granted, false when
    // withdrawn.
    struct ThumbnailRequest {
        QString photoID;
        std::function<void(bool)> resume;
    };

    void startThumbnails();
    void drain();
    void endDrain();
    void withdraw(quint64 request);
    void granted(const PreviewSource &source, const Ticket &ticket, const PreviewCache::Callback &done);
    void finished();

    PreviewCache &m_cache;
    const Clock m_clock;

    QPointer<QObject> m_canvasLife;
    MarqueeCanvas *m_canvas = nullptr; // valid only while m_canvasLife is
    std::optional<QPointF> m_origin;
    QHash<QString, QRectF> m_frames;
    Qt::KeyboardModifiers m_clickModifiers;
    int m_clickCount = 0;
    std::optional<QString> m_previousClickID;

    std::optional<QRectF> m_viewport;
    std::optional<double> m_latestMotion;
    double m_pauseUntil = 0;
    QHash<quint64, ThumbnailRequest> m_waiting;
    quint64 m_lastRequest = 0;
    int m_activeThumbs = 0;
    bool m_draining = false; // a drain is pending
};
