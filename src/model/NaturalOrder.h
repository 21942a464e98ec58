#pragma once

#include <QString>

// The file manager's order of names: case-insensitive, with runs of digits compared by their numeric
// value ("IMG_2" before "IMG_10"), under a pinned real locale so that the order never depends on the
// environment (a C locale would fall back to plain code-unit order).
//
// Thread contract: safe from any thread; each thread uses its own collator.
int naturalCompare(const QString &a, const QString &b);

inline bool naturalLess(const QString &a, const QString &b)
{
    return naturalCompare(a, b) < 0;
}
