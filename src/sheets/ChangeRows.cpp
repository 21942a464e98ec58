/*
 * Turns the stored changes of the open job into display rows, and a chosen row into a photo
 * comparison. The action is settled when the rows are built, from the photos the desk holds at
 * that moment, and `changeComparison` follows it without checking again. Rows must therefore be
 * rebuilt when the photos change.
 */
#include "sheets/ChangeRows.h"

#include "workspace/Desk.h"

namespace {

// The reference is tried first; if it is unset or absent from the desk, the changed photo itself
// is considered, which must also have no error.
ChangeAction actionFor(const Desk &desk, const SelectionChange &change)
{
    if (change.reference && desk.photos().contains(*change.reference))
        return ChangeAction::seeReplacement;
    const auto photo = desk.photos().constFind(change.id);
    if (photo != desk.photos().cend() && !photo->error)
        return ChangeAction::seePhoto;
    return ChangeAction::none;
}

} // namespace

QList<ChangeRow> changeRows(const Desk &desk)
{
    QList<ChangeRow> rows;
    const std::optional<WeddingJob> &job = desk.job();
    if (!job || !job->rescreenChanges)
        return rows;
    for (const SelectionChange &change : *job->rescreenChanges) {
        const QString detail
            = change.before + QStringLiteral(" → ") + change.after + QStringLiteral(" · ") + change.reason;
        rows.append({ change, detail, actionFor(desk, change) });
    }
    return rows;
}

QString actionTitle(ChangeAction action)
{
    switch (action) {
    case ChangeAction::none:
        return {};
    case ChangeAction::seeReplacement:
        return QStringLiteral("看替代");
    case ChangeAction::seePhoto:
        return QStringLiteral("看照片");
    }
    return {};
}

std::optional<PhotoComparison> changeComparison(const Desk &desk, const ChangeRow &row)
{
    switch (row.action) {
    case ChangeAction::none:
        return std::nullopt;
    case ChangeAction::seeReplacement: {
        // The reference is set here because `actionFor` gives this action only when it is; a row
        // built elsewhere must keep to that.
        PhotoComparison comparison(*row.change.reference);
        comparison.append({ row.change.id });
        return comparison;
    }
    case ChangeAction::seePhoto: {
        PhotoComparison comparison(row.change.id);
        comparison.append(desk.comparisonPhotos(row.change.id));
        return comparison;
    }
    }
    return std::nullopt;
}
