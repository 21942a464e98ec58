/*
 * Turns the window's selection, filters and counts into what an export needs.
 * primaryExportSelection() cuts the marked photos down to those that can be exported, and its
 * optional result fits the selection argument of label() and request(), where a selection outranks
 * the issue filter.
 */
#include "shell/ExportRequest.h"

namespace ExportRequest {

std::optional<QSet<QString>> primaryExportSelection(
    const QSet<QString> &marked, const QList<QString> &matches, const QHash<QString, Photo> &photos)
{
    if (marked.isEmpty())
        return std::nullopt;
    QSet<QString> exportable;
    for (const QString &id : matches) {
        if (!marked.contains(id))
            continue;
        const auto photo = photos.constFind(id);
        if (photo == photos.cend() || !photo->error)
            exportable.insert(id);
    }
    if (exportable.isEmpty())
        return std::nullopt;
    return exportable;
}

QString label(const std::optional<QSet<QString>> &selection, bool issueFilter, const QString &scopeName,
    int readableMatches, int kept, const QLocale &locale)
{
    // The closing bracket comes with the count, so each caller adds the opening one: 1234 gives
    // "1,234 张）" in an English locale.
    const auto count
        = [&locale](qsizetype n) { return locale.toString(qlonglong(n)) + QStringLiteral(" 张）"); };
    if (selection)
        return QStringLiteral("导出所选（") + count(selection->size());
    if (!issueFilter)
        return QStringLiteral("导出") + scopeName + QStringLiteral("（") + count(readableMatches);
    return QStringLiteral("导出已保留（") + count(kept);
}

DeliveryExportRequest request(const std::optional<QSet<QString>> &selected, bool issueFilter,
    const ExportScope &currentScope, const std::optional<QString> &fileFormatFilter)
{
    ExportScope scope;
    // With a selection or an issue filter the scope stays as default-constructed, so the gallery's
    // current scope does not restrict it.
    if (!selected && !issueFilter)
        scope = currentScope;
    // This comes after the choice of scope, so it narrows the default scope too and replaces the
    // formats the current scope had.
    if (fileFormatFilter)
        scope.formats = { *fileFormatFilter };
    DeliveryExportRequest request;
    request.scope = scope;
    request.selection = selected;
    return request;
}

} // namespace ExportRequest
