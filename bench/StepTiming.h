#pragma once

// What the benchmarks that time single steps share: the step's wall time and the "<name>\t<ms> ms" line
// they print it as.

#include <QElapsedTimer>

#include <cstdio>

// The time of one run of `step`, in milliseconds.
template <class Step> double onceMs(Step step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    return double(timer.nsecsElapsed()) / 1e6;
}

inline void report(const char *name, double ms)
{
    std::printf("%s\t%.2f ms\n", name, ms);
}
