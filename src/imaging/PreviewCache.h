#pragma once

#include "imaging/PreviewRender.h"
#include "imaging/PreviewSource.h"
#include "imaging/Ticket.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class PreviewDisk;

// Every picture of a photo that the interface shows comes through `read`: from the memory cache of the
// requested size, else from one render shared by every caller waiting for the same preview key. Renders
// run on two work queues, "Sorvani previews" (at most 3 at a time, `fit` and `detail`) and "Sorvani
// thumbnails" (at most 4, `thumbnail`), so that full-size renders never hold back thumbnails. Thumbnail
// renders run at the lowest niceness, so that they never take the window's thread's time.
//
// A caller that cancels its ticket gets nothing at once; a render that nobody waits for any more leaves
// its queue while it has not started, and one that has started runs to its end and still fills the
// memory cache.
//
// Memory caches hold at most 256 MiB of `fit`, 256 MiB of `detail` and 128 MiB of `thumbnail` previews,
// an image costing its bytes per line times its height; any entry may be dropped at any time. A `detail`
// render also makes, on its work queue, a copy smoothly shrunk to half its width and height, kept and
// dropped with the detail and counted in its cost: a view showing the detail at half its size or less
// draws from it and reads a quarter of the memory.
//
// Thread contract: `read`, `prefetch`, `cached` and `cachedHalfDetail` run on the main thread (the thread
// the cache lives on), which alone touches the memory caches, the flights and the waiters; every callback
// is called there, exactly once. Render steps run on the work queues. Waits still open when the cache is
// destroyed are dropped unanswered; the shared cache lives as long as the application object.
class PreviewCache : public QObject {
public:
    using Callback = std::function<void(std::optional<QImage>)>;

    static constexpr qsizetype previewsLimit = 268'435'456;
    static constexpr qsizetype detailsLimit = 268'435'456;
    static constexpr qsizetype thumbnailsLimit = 134'217'728;

    PreviewCache(PreviewDisk &disk, PreviewRender::Decode decode, QObject *parent = nullptr);
    ~PreviewCache() override;

    // The application's cache, on the shared disk cache and the program's decoder, made on first use.
    static PreviewCache &shared();

    // Answers `done` with the preview or nothing: within the call for a memory hit or a ticket already
    // cancelled (which touches no cache and no render), otherwise on a later turn of the event loop.
    void read(const PreviewSource &source, PreviewSize size, const Ticket &ticket, Callback done);

    // Starts background reads of the sources not in memory, in the given order, and cancels those of the
    // previous call.
    void prefetch(const QList<PreviewSource> &sources, PreviewSize size);

    // The preview when its memory cache holds it.
    std::optional<QImage> cached(const PreviewSource &source, PreviewSize size) const;
    // The half-size copy of the source's `detail` preview when its memory cache holds it.
    std::optional<QImage> cachedHalfDetail(const PreviewSource &source) const;

    // Blocks until no render is queued or running; their deliveries still wait for the event loop.
    void waitForRenders();

private:
    struct RenderState; // shared by a flight and its render step
    struct Work; // the render step of one flight, on its work queue
    // A picture in a memory cache, with the half-size copy of a detail (null otherwise).
    struct Held {
        QImage picture;
        QImage half;
    };
    struct Listener {
        Callback done;
        Ticket ticket;
        Ticket::HandlerId handler = 0;
    };
    // One shared render in progress.
    struct Flight {
        quint64 token = 0; // identity of this render
        QThreadPool *queue = nullptr;
        Work *work = nullptr; // owned by the queue; only touched while it has not started
        std::shared_ptr<RenderState> state;
        std::map<quint64, Listener> listeners; // by listener id, in the order they came
    };

    void startFlight(const PreviewSource &source, PreviewSize size, const QString &key, Flight &flight);
    void cancelWaiter(const QString &key, quint64 listener);
    void deliver(const QString &key, quint64 token, const std::optional<QImage> &picture, const QImage &half,
        PreviewSize size);
    QCache<QString, Held> &memory(PreviewSize size) const;
    QThreadPool &queue(PreviewSize size);

    PreviewDisk &m_disk;
    const PreviewRender::Decode m_decode;
    mutable QCache<QString, Held> m_previews { previewsLimit };
    mutable QCache<QString, Held> m_details { detailsLimit };
    mutable QCache<QString, Held> m_thumbnails { thumbnailsLimit };
    QThreadPool m_previewWork;
    QThreadPool m_thumbnailWork;
    QHash<QString, Flight> m_flights;
    QList<Ticket> m_prefetchTasks;
    quint64 m_lastId = 0; // tokens and listener ids
};
