// Runs the proposal engine over a job document and writes the job back with the result as its plan, with
// the time it took on one thread:
//
//     propose [--regroup] <job.json> <output.json>
//     group	812.40 ms                  (only with --regroup)
//     propose	5000 photos	5000 proposals	95.12 ms
//
// --regroup first replaces the job's groups with the burst and similar-frame grouping of its photos under
// its shooting type, as a scan would leave them. The output is written atomically; the same input gives
// the same plan on every run. Exits 0 after writing, 1 with the error text when the document is rejected
// or the output can't be written, 2 on a usage error.

#include "CommandLine.h"
#include "JobBench.h"

#include "model/EffectiveRules.h"
#include "selection/Group.h"
#include "selection/Propose.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const CommandLine::Grammar grammar { .usage = QStringLiteral("propose [--regroup] JOB.json OUTPUT.json"),
        .flags = { QStringLiteral("--regroup") },
        .minimum = 2,
        .maximum = 2 };
    const std::optional<CommandLine::Arguments> read
        = CommandLine::parse(application.arguments().mid(1), grammar);
    if (!read)
        return CommandLine::usageError(grammar);
    const bool regroup = read->has(QStringLiteral("--regroup"));
    const QStringList &arguments = read->positional;
    std::optional<WeddingJob> job = readBenchJob(arguments[0]);
    if (!job)
        return 1;
    if (regroup) {
        const double ms = onceMs([&] { job->groups = Selection::group(job->photos, type(*job)); });
        std::printf("group\t%.2f ms\n", ms);
    }
    std::map<QString, Proposal> plan;
    const double ms = onceMs([&] { plan = Selection::propose(*job); });
    const auto proposals = static_cast<long long>(plan.size());
    job->plan = std::move(plan);

    try {
        const QByteArray written = writeJobDocument(*job);
        QSaveFile output(arguments[1]);
        if (!output.open(QIODevice::WriteOnly) || output.write(written) != written.size()
            || !output.commit()) {
            std::fprintf(stderr, "%s\n", qUtf8Printable(output.errorString()));
            return 1;
        }
    } catch (const CullError &error) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(error.message()));
        return 1;
    }
    std::printf("propose\t%lld photos\t%lld proposals\t%.2f ms\n", static_cast<long long>(job->photos.size()),
        proposals, ms);
    return 0;
}
