#pragma once

#include "model/Photo.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

class QMimeData;

// What a dragged photo card carries within the window, and how a drop target reads it back. Each card is
// one item, the open job's id in upper-case text, ":" and the photo id ("0F8E…:ceremony/IMG_0001.JPG").
// The items travel as a JSON array of strings under `mimeType`, and as plain text, one item a line, for
// targets outside the window. A photo id may hold a line break, so a reader takes the array when there is
// one and otherwise all of the text as a single item.
//
// Thread contract: pure; the payload is made and read on the main thread.
namespace PhotoDrag {

inline const QString mimeType = QStringLiteral("application/x-sorvani-photo-items");

QString item(const QUuid &job, const QString &photoID);
// A new payload of the photos' items, in order; the caller hands it to the drag.
QMimeData *payload(const QUuid &job, const QList<QString> &photoIDs);
// The items of a payload: its array's strings, else its whole text as one item; none without either.
QStringList items(const QMimeData &data);
// The photos `items` name that belong to `job` and are readable (`photos` holds them without a read
// error), each once. Items of another job, of no job, or naming no such photo are left out.
QSet<QString> readablePhotos(const QStringList &items, const QUuid &job, const QHash<QString, Photo> &photos);

} // namespace PhotoDrag
