#pragma once

#include <QString>

#include <functional>

// Paging through the pairs the similar-frame check found, handed to the comparison sheet of each pair:
// which pair is shown (0-based) of how many, the check's one-line summary, and how to show another pair
// (a signed step, +1 or -1). A plain value.
struct RetainedPairNavigation {
    int index = 0;
    int count = 0;
    QString summary;
    std::function<void(int step)> move;
};
