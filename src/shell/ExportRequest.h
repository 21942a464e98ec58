#pragma once

#include "delivery/ExportScope.h"
#include "model/Photo.h"
#include "shell/Presentations.h"

#include <QHash>
#include <QList>
#include <QLocale>
#include <QSet>
#include <QString>

#include <optional>

// What the export action of the masthead (and every other place that asks for a delivery) takes and
// says: the exportable part of the selection, the button's label and the request that opens the
// delivery sheet. Pure functions over the values the window reads of its workspace.
namespace ExportRequest {

// The marked ids the gallery lists now (`matches`) whose photo is readable; an id `photos` does not know
// counts as readable. None when nothing is marked or nothing is left.
std::optional<QSet<QString>> primaryExportSelection(
    const QSet<QString> &marked, const QList<QString> &matches, const QHash<QString, Photo> &photos);

// "导出所选（N 张）" for a selection; without one "导出" + the scope's name + "（N 张）" with the gallery's
// readable count, or under a technical-issue filter "导出已保留（N 张）" with the kept count. Counts are
// written in `locale` with digit grouping.
QString label(const std::optional<QSet<QString>> &selection, bool issueFilter, const QString &scopeName,
    int readableMatches, int kept, const QLocale &locale);

// A request with a new id: the current scope when nothing is selected and no technical-issue filter is
// active, else the default scope; a file-format filter narrows the scope's formats to that format.
DeliveryExportRequest request(const std::optional<QSet<QString>> &selected, bool issueFilter,
    const ExportScope &currentScope, const std::optional<QString> &fileFormatFilter);

} // namespace ExportRequest
