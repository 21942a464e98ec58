#pragma once

#include <QList>

// At most `count` items of a list, evenly spaced over it: a longer list keeps those at
// ⌊i × (n − 1) / (count − 1)⌋ for i = 0 … count − 1, first and last included, in order; a list of at most
// `count` items comes back whole. Used to pick the sample photos a type suggestion looks at.
template <typename T> QList<T> evenlySpaced(const QList<T> &items, qsizetype count)
{
    const qsizetype n = items.size();
    if (n <= count)
        return items;
    if (count <= 1)
        return items.mid(0, count);
    QList<T> kept;
    kept.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        kept.append(items.at(i * (n - 1) / (count - 1)));
    return kept;
}
