#pragma once

#include <QString>

// The plain text order: two texts compared by their Unicode code points after both are brought to
// normalisation form C, so that canonically equal texts are equal and a character above U+FFFF sorts
// after every character below it (plain `QString <` compares UTF-16 units, which puts U+10000 and up
// before U+E000 to U+FFFF). Case counts; numbers are compared digit by digit ("IMG_10" before "IMG_9").
// The file manager's order is `naturalCompare` (model/NaturalOrder.h).
//
// Thread contract: pure functions, safe from any thread.
int plainTextCompare(const QString &a, const QString &b);

inline bool plainTextLess(const QString &a, const QString &b)
{
    return plainTextCompare(a, b) < 0;
}
