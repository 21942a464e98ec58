#pragma once

#include "grouping/PhotoComparison.h"
#include "model/SelectionChange.h"

#include <QList>
#include <QString>

#include <optional>

class Desk;

// The rows of the rescreen changes sheet: one per delivery change of the open job's last rescreen, in
// stored order, and what each row's button opens.
//
// Thread contract: main thread (they read the controller).

// What a row offers: "看替代" while the change's reference photo is in the job (the reference locked, the
// changed photo its candidate), else "看照片" while the changed photo is readable (it is locked, the
// photos that belong with it are the candidates), else nothing.
enum class ChangeAction { none, seeReplacement, seePhoto };

struct ChangeRow {
    SelectionChange change;
    QString detail; // "before → after · reason"
    ChangeAction action = ChangeAction::none;

    bool operator==(const ChangeRow &) const = default;
};

// The rows of the open job's changes; none without a job or a change list.
QList<ChangeRow> changeRows(const Desk &desk);

// The button's text of an action; empty for none.
QString actionTitle(ChangeAction action);

// A fresh comparison for the row's action; none for a row without one.
std::optional<PhotoComparison> changeComparison(const Desk &desk, const ChangeRow &row);
