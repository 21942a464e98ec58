#pragma once

// What the benchmarks that time queries over a whole job share: reading the job file given as the
// argument and timing one pass, once or as the best of several.

#include "model/CullError.h"
#include "model/WeddingJob.h"

#include "CommandLine.h"
#include "StepTiming.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <optional>

// The one job file given to the benchmark `program`, or none after printing its usage (a usage error: the
// program exits with `CommandLine::usageStatus`).
inline std::optional<QString> benchJobArgument(const QString &program)
{
    const CommandLine::Grammar grammar {
        .usage = program + QStringLiteral(" JOB.json"), .minimum = 1, .maximum = 1
    };
    const std::optional<CommandLine::Arguments> read
        = CommandLine::parse(QCoreApplication::arguments().mid(1), grammar);
    if (!read) {
        CommandLine::usageError(grammar);
        return std::nullopt;
    }
    return read->positional[0];
}

// The job document at `path`, or none after printing why it can't be read.
inline std::optional<WeddingJob> readBenchJob(const QString &path)
{
    try {
        QFile input(path);
        if (!input.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "%s\n", qUtf8Printable(input.errorString()));
            return std::nullopt;
        }
        return readJobDocument(input.readAll());
    } catch (const CullError &error) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(error.message()));
        return std::nullopt;
    }
}

// The shortest of five timed runs of `pass`, in milliseconds, after one untimed run. `sink` keeps the
// compiler from dropping the work.
template <class Pass> double bestMs(Pass pass, qsizetype &sink)
{
    sink += pass();
    double best = std::numeric_limits<double>::infinity();
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        sink += pass();
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}
