#pragma once

#include "model/Rules.h"
#include "model/ShootingType.h"

#include <QList>
#include <QString>

// What the free-text rules note means: the rules with every recognised note line applied, the canonical
// text of each recognised action ("整单交付 目标 600 张"), and the lines kept as plain notes.
struct NoteInterpretation {
    Rules rules; // the effective rules
    QList<QString> actions; // one text per kind of override, in the order each kind first appears
    QList<QString> notes; // unrecognised and remark lines, in note order, trimmed but otherwise as written

    bool operator==(const NoteInterpretation &) const = default;
};

// Reads the rules' note line by line (lines end at "，,。；;！!" and line feeds) and turns each line it
// recognises into an override of the returned rules: the delivery quantity, the burst limit, section and
// moment minimums (for `type` wedding only), subject preferences among the type's themes, and the
// creative, colour-version and still-life modes. Lines are compared in a compact form (full-width
// characters folded, spaces removed); only ASCII digits count as numbers, each at least 1. When the same
// override appears twice the later line wins, while its action keeps the place of the first. With
// `usesNote` false the rules come back unchanged, without actions or notes. Never fails.
//
// `type` is the job's shooting type (wedding when it has none). Pure; any thread may call it.
NoteInterpretation interpretNote(const Rules &rules, ShootingType type);
