/*
 * Works out which photos a comparison or preview opens with, and words the notice for a batch
 * decision. The two choices treat an id without a record differently: a comparison leaves it out,
 * while a preview may open on it.
 */
#include "shell/ReviewActions.h"

namespace {

bool readable(const QHash<QString, Photo> &photos, const QString &id)
{
    const auto found = photos.constFind(id);
    return found != photos.cend() && !found->error;
}

// Without a record the photo may still be shown; only a recorded read error rules it out.
bool previewable(const QHash<QString, Photo> &photos, const QString &id)
{
    const auto found = photos.constFind(id);
    return found == photos.cend() || !found->error;
}

QString verb(ManualChoice choice)
{
    switch (choice) {
    case ManualChoice::keep:
        return QStringLiteral("保留");
    case ManualChoice::exclude:
        return QStringLiteral("排除");
    case ManualChoice::review:
        return QStringLiteral("送待复核");
    }
    return {};
}

} // namespace

namespace ReviewActions {

QString batchNotice(ManualChoice choice, qsizetype count)
{
    return QStringLiteral("已批量%1 %2 张 · 按 Ctrl+Z 可撤销").arg(verb(choice)).arg(count);
}

std::optional<PhotoComparison> comparison(const std::optional<QString> &context,
    const QList<QString> &galleryIDs, const QSet<QString> &marked, const std::optional<QString> &anchor,
    const QHash<QString, Photo> &photos)
{
    // A context inside the selection is handled as the selection itself. One outside it that
    // cannot be read ends here with nothing and does not fall back to the selection.
    if (context && !marked.contains(*context)) {
        if (!readable(photos, *context))
            return std::nullopt;
        return PhotoComparison(*context);
    }
    QList<QString> selected;
    for (const QString &id : galleryIDs) {
        if (marked.contains(id) && readable(photos, id))
            selected.append(id);
    }
    if (selected.isEmpty())
        return std::nullopt;
    // With B, C and D marked and C unreadable, `selected` is B, D: anchor D becomes the reference,
    // while anchor C gives way to B.
    PhotoComparison result(anchor && selected.contains(*anchor) ? *anchor : selected.first());
    result.append(selected);
    return result;
}

std::optional<QString> previewPhoto(const QList<QString> &galleryIDs, const QSet<QString> &marked,
    const std::optional<QString> &anchor, const QHash<QString, Photo> &photos)
{
    // The anchor counts only while it is still marked, and it is not looked up in `galleryIDs`;
    // the fallback below takes only ids from that list.
    if (anchor && marked.contains(*anchor) && previewable(photos, *anchor))
        return anchor;
    for (const QString &id : galleryIDs) {
        if (marked.contains(id) && previewable(photos, id))
            return id;
    }
    return std::nullopt;
}

} // namespace ReviewActions
