#pragma once

#include "gallery/CardGeometry.h"
#include "model/GalleryStatus.h"

#include <QPixmap>
#include <QSizeF>
#include <QString>

#include <optional>

class QPainter;

// What one photo card shows, read from the workspace and the window when the card is painted; the card
// keeps nothing of its own.
struct PhotoCardLook {
    // What the picture half holds: the placeholder of a photo that can't be shown (no project open, or a
    // read error), the "photo" symbol while the thumbnail of the current source is not there, or it.
    enum class Picture { placeholder, waiting, shown };

    QString name; // the display name
    GalleryStatus status = GalleryStatus::exclude; // a photo the workspace doesn't list counts as excluded
    bool selected = false;
    std::optional<GalleryStatus> burstStatus; // only in burst and similar-frame sections
    QString formatLabel; // "CR3 + JPG"
    bool unreadable = false;
    Picture picture = Picture::waiting;
    QPixmap bitmap; // the thumbnail, already scaled to fit the preview (device pixels)
};

// The one painter of a grid card, and the sizes its shape is measured with.
//
// Thread contract: main thread (it paints and measures with the window's fonts).
namespace PhotoCard {

// The line heights of the card's texts.
CardMetrics metrics();
// The top-left badge's size: the burst status badge, else the format label's plate.
QSizeF badgeSize(const PhotoCardLook &look);
// The status label's natural width.
double statusWidth(GalleryStatus status);
// The status colour: keep mint, review gold, anything else coral.
QColor statusColor(GalleryStatus status);

// Paints the card into its parts: the panel ground, the picture half with its badge and check mark, the
// body's texts and the border (selected gold 2; kept in a section mint at 80 % 2; else the status colour at
// 25 % 1). An empty cell paints nothing.
void paint(QPainter &painter, const CardParts &parts, const PhotoCardLook &look);

} // namespace PhotoCard
