// Times the project library on a large library: imports N copies of one job, each under a fresh project
// id, one store each, then times each operation once on the full library.
//
//     library JOB.json [--projects N]     (N defaults to 20)
//
// The data root is LUMARETH_WORKSPACE, which must be set and must not hold a library yet (the program
// refuses to touch an existing one). Prints one line per figure, "<name>\t<ms> ms": "import first",
// "import median", "import last" (the single-project stores that built the library), then "projects",
// "load", "activate", "store again", "delete" (one call each on the full library) and "encode" (the job's
// JSON alone, for comparison with the stores). The files stay behind: remove the data root afterwards.

#include "CommandLine.h"
#include "ScratchDataRoot.h"
#include "StepTiming.h"
#include "library/ProjectLibrary.h"
#include "model/CullError.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

int failure(const QString &message)
{
    std::fprintf(stderr, "%s\n", qUtf8Printable(message));
    return 1;
}

int run(const QString &jobPath, int count)
{
    if (const std::optional<QString> problem = scratchDataRootProblem())
        return failure(*problem);
    QFile in(jobPath);
    if (!in.open(QIODevice::ReadOnly))
        return failure(QStringLiteral("cannot read %1").arg(jobPath));
    WeddingJob job = readJobDocument(in.readAll());

    std::vector<double> imports;
    QList<QUuid> ids;
    for (int i = 0; i < count; ++i) {
        job.id = QUuid::createUuid();
        ids.append(job.id);
        imports.push_back(onceMs([&] { ProjectLibrary::importProjects({ job }); }));
    }
    std::vector<double> sorted = imports;
    std::sort(sorted.begin(), sorted.end());
    report("import first", imports.front());
    report("import median", sorted[sorted.size() / 2]);
    report("import last", imports.back());

    const QUuid middle = ids[ids.size() / 2];
    report("projects", onceMs([] { ProjectLibrary::projects(); }));
    report("load", onceMs([&] { ProjectLibrary::load(middle); }));
    report("activate", onceMs([&] { ProjectLibrary::activate(middle); }));
    job.id = middle;
    report("store again", onceMs([&] { ProjectLibrary::importProjects({ job }); }));
    report("delete", onceMs([&] { ProjectLibrary::deleteProject(ids.last()); }));
    report("encode", onceMs([&] { writeJobDocument(job); }));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const CommandLine::Grammar grammar { .usage = QStringLiteral("library JOB.json [--projects N]"),
        .options = { QStringLiteral("--projects") },
        .minimum = 1,
        .maximum = 1 };
    const std::optional<CommandLine::Arguments> read
        = CommandLine::parse(application.arguments().mid(1), grammar);
    const std::optional<int> count = read
        ? CommandLine::number(read->value(QStringLiteral("--projects"), QStringLiteral("20")), 1)
        : std::nullopt;
    if (!count)
        return CommandLine::usageError(grammar);
    try {
        return run(read->positional[0], *count);
    } catch (const CullError &error) {
        return failure(error.message());
    }
}
