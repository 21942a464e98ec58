// Writes a seeded, scanned wedding job document for the benchmarks (see tools/BenchJobs.h): COUNT photos,
// by default the job round trip's baseline, with --shoot a whole wedding day.
//
//     make-bench-job [--shoot] OUTPUT [COUNT=5000] [SEED=1]

#include "BenchJobs.h"
#include "CommandLine.h"

#include "model/Json.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    // Nothing is written unless the whole command line is right: a mistyped option is never a file name.
    const CommandLine::Grammar grammar { .usage
        = QStringLiteral("make-bench-job [--shoot] OUTPUT [COUNT=5000] [SEED=1]"),
        .flags = { QStringLiteral("--shoot") },
        .minimum = 1,
        .maximum = 3 };
    const std::optional<CommandLine::Arguments> read
        = CommandLine::parse(application.arguments().mid(1), grammar);
    if (!read)
        return CommandLine::usageError(grammar);
    const bool shoot = read->has(QStringLiteral("--shoot"));
    const std::optional<int> count
        = CommandLine::number(read->positional.value(1, QStringLiteral("5000")), 1);
    bool seedOk = true;
    const qulonglong seed = read->positional.size() > 2 ? read->positional[2].toULongLong(&seedOk) : 1;
    if (!count || !seedOk)
        return CommandLine::usageError(grammar);
    try {
        const WeddingJob job = shoot ? BenchJobs::shoot(*count, seed) : BenchJobs::job(*count, seed);
        QSaveFile file(read->positional[0]);
        if (!file.open(QIODevice::WriteOnly) || file.write(writeJobDocument(job)) < 0 || !file.commit()) {
            std::fprintf(stderr, "%s\n", qUtf8Printable(file.errorString()));
            return 1;
        }
    } catch (const CullError &error) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(error.message()));
        return 1;
    }
    return 0;
}
