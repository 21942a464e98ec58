/*
 * Turns photo cards into drag data and drag data back into photo ids. One function builds the text
 * of an item, the payload stores the items in two forms, and the reader picks one form. The last
 * step keeps the items of one job and checks their ids against the photo records.
 */
#include "shell/PhotoDrag.h"

#include "model/UuidText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>

namespace PhotoDrag {

QString item(const QUuid &job, const QString &photoID)
{
    return uuidText(job) + u':' + photoID;
}

QMimeData *payload(const QUuid &job, const QList<QString> &photoIDs)
{
    QStringList items;
    QJsonArray array;
    for (const QString &id : photoIDs) {
        items.append(item(job, id));
        array.append(items.last());
    }
    auto *data = new QMimeData;
    data->setData(mimeType, QJsonDocument(array).toJson(QJsonDocument::Compact));
    data->setText(items.join(u'\n'));
    return data;
}

QStringList items(const QMimeData &data)
{
    if (data.hasFormat(mimeType)) {
        const QJsonDocument document = QJsonDocument::fromJson(data.data(mimeType));
        if (document.isArray()) {
            QStringList items;
            for (const QJsonValue &value : document.array()) {
                // Entries that are not strings are dropped, and an empty array gives no items
                // without falling back to the text.
                if (value.isString())
                    items.append(value.toString());
            }
            return items;
        }
    }
    if (data.hasText())
        return { data.text() };
    return {};
}

QSet<QString> readablePhotos(const QStringList &items, const QUuid &job, const QHash<QString, Photo> &photos)
{
    // The known prefix is cut off whole, so a photo id may itself contain a colon.
    const QString prefix = uuidText(job) + u':';
    QSet<QString> ids;
    for (const QString &item : items) {
        if (!item.startsWith(prefix))
            continue;
        const QString id = item.mid(prefix.size());
        const auto photo = photos.constFind(id);
        if (photo != photos.cend() && !photo->error)
            ids.insert(id);
    }
    return ids;
}

} // namespace PhotoDrag
