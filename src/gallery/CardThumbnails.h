#pragma once

#include "imaging/PreviewSource.h"
#include "imaging/Ticket.h"

#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>

class GalleryViewport;

// The thumbnails of the cards the grid has created, each keyed by its card's preview source: one request
// through the gallery's scheduler per source, cancelled when the card is no longer created or its source
// changes, so that a late bitmap never lands on another source. A bitmap that arrived is scaled once to
// the size its card shows it at, and again only when that size changes.
//
// Thread contract: main thread; `arrived` is called there, possibly from inside `keep` (a memory hit).
class CardThumbnails {
public:
    using Arrived = std::function<void(const QString &photoID)>;

    CardThumbnails(GalleryViewport &viewport, Arrived arrived);
    ~CardThumbnails();
    CardThumbnails(const CardThumbnails &) = delete;
    CardThumbnails &operator=(const CardThumbnails &) = delete;

    // The created cards that show a thumbnail and their sources: new ones ask, changed ones ask again
    // (their old bitmap gone), the others are dropped and cancelled.
    void keep(const QHash<QString, PreviewSource> &cards);

    // The card's bitmap of its current source scaled to fit `size` (logical pixels) on a screen of
    // `pixelRatio`, or none while it has not arrived (or could not be made).
    std::optional<QPixmap> picture(const QString &photoID, const QSizeF &size, double pixelRatio);

    // The cards kept, and those whose request is still running.
    QList<QString> ids() const { return m_cards.keys(); }
    QList<QString> loading() const;
    qsizetype count() const { return m_cards.size(); }

private:
    struct Card {
        PreviewSource source;
        Ticket ticket;
        bool done = false;
        std::optional<QImage> image;
        QPixmap scaled;
    };

    void request(const QString &photoID, const PreviewSource &source);

    GalleryViewport &m_viewport;
    Arrived m_arrived;
    QHash<QString, Card> m_cards;
};
