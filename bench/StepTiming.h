#pragma once

// What the benchmarks that time single steps share: the step's wall time, percentiles of repeated times
// and the "<name>\t<ms> ms" line they print them as.

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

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

// The nearest-rank percentile of sorted values (`fraction` 0.95 for the 95th); the values must not be empty.
inline double percentile(const std::vector<double> &sorted, double fraction)
{
    const auto rank = std::size_t(std::ceil(fraction * double(sorted.size())));
    return sorted[std::max<std::size_t>(rank, 1) - 1];
}

// Reports the median of the times as "<name>" and their 95th percentile as "<name> p95".
inline void reportSpread(const char *name, std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    report(name, percentile(values, 0.5));
    const std::string p95 = std::string(name) + " p95";
    report(p95.c_str(), percentile(values, 0.95));
}
