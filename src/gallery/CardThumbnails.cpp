/*
 * Keeps one thumbnail request per wanted card and scales the arrived image to the size it is drawn
 * at. Callers pass the full wanted set to keep, which drops stale cards and requests new ones; the
 * answer fills the card and reports it through the arrived callback.
 */
#include "gallery/CardThumbnails.h"

#include "imaging/GalleryViewport.h"

CardThumbnails::CardThumbnails(GalleryViewport &viewport, Arrived arrived)
    : m_viewport(viewport)
    , m_arrived(std::move(arrived))
{
}

// The pending answers hold a pointer to this object, so their tickets are cancelled before it
// goes.
CardThumbnails::~CardThumbnails()
{
    for (Card &card : m_cards)
        card.ticket.cancel();
}

void CardThumbnails::keep(const QHash<QString, PreviewSource> &cards)
{
    for (auto card = m_cards.begin(); card != m_cards.end();) {
        const auto wanted = cards.constFind(card.key());
        if (wanted != cards.cend() && *wanted == card->source) {
            ++card;
            continue;
        }
        // A card whose source changed is removed here too, and the loop below then requests it
        // afresh.
        card->ticket.cancel();
        card = m_cards.erase(card);
    }
    for (auto wanted = cards.cbegin(); wanted != cards.cend(); ++wanted) {
        if (!m_cards.contains(wanted.key()))
            request(wanted.key(), *wanted);
    }
}

void CardThumbnails::request(const QString &photoID, const PreviewSource &source)
{
    const Ticket ticket;
    // The card is stored before the load starts, so the answer finds it however early it comes.
    m_cards.insert(photoID, Card { .source = source, .ticket = ticket });
    // The answer checks its own ticket: once the card is gone or asks for another source, that ticket
    // is cancelled and the answer is dropped.
    m_viewport.loadThumbnail(source, photoID, ticket, [this, photoID, ticket](std::optional<QImage> image) {
        if (ticket.isCancelled())
            return;
        const auto card = m_cards.find(photoID);
        if (card == m_cards.end())
            return;
        // A failed load also counts as done: it leaves loading() but isn't announced.
        card->done = true;
        card->image = std::move(image);
        if (card->image)
            m_arrived(photoID);
    });
}

std::optional<QPixmap> CardThumbnails::picture(const QString &photoID, const QSizeF &size, double pixelRatio)
{
    const auto card = m_cards.find(photoID);
    if (card == m_cards.end() || !card->image || size.isEmpty())
        return std::nullopt;
    // Sizes are in device pixels: 100 by 80 at ratio 2 gives 200 by 160, where a 320 by 160 image
    // fits as 200 by 100.
    const QSize room = (size * pixelRatio).toSize();
    const QSize fitted = card->image->size().scaled(room, Qt::KeepAspectRatio);
    if (card->scaled.size() != fitted || card->scaled.devicePixelRatio() != pixelRatio) {
        card->scaled = QPixmap::fromImage(card->image->scaled(fitted, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        card->scaled.setDevicePixelRatio(pixelRatio);
    }
    return card->scaled;
}

QList<QString> CardThumbnails::loading() const
{
    QList<QString> ids;
    for (auto card = m_cards.cbegin(); card != m_cards.cend(); ++card) {
        if (!card->done)
            ids.append(card.key());
    }
    return ids;
}
