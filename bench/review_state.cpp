// Times applying a job to the workspace controller, in a temporary data root of its own (applying reads
// and writes no file; the controller only reads the empty project list when it starts).
//
//     review_state JOB.json
//
// Prints "<name>\t<ms> ms", each the median of repeated runs: "load" (the job opened as a new project,
// its relations built) and "reload" (the same job again after one more keep decision, its relations
// reused). A finished job without a plan gets the selection engine's proposal first, untimed.

#include "JobBench.h"
#include "selection/Propose.h"
#include "workspace/Desk.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

namespace {

constexpr int runs = 9;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A photo the job doesn't keep yet by the photographer's decision, or none.
std::optional<QString> undecidedPhoto(const WeddingJob &job)
{
    for (const Photo &photo : job.photos) {
        if (!job.decisions.contains(photo.path))
            return photo.path;
    }
    return std::nullopt;
}

int run(const QString &jobPath)
{
    QTemporaryDir root;
    if (!root.isValid()) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(root.errorString()));
        return 1;
    }
    qputenv("LUMARETH_WORKSPACE", root.path().toUtf8());

    std::optional<WeddingJob> job = readBenchJob(jobPath);
    if (!job)
        return 1;
    if (job->finished && !job->plan) {
        std::fprintf(stderr, "the job has no plan; proposing one with the selection engine\n");
        job->plan = Selection::propose(*job);
    }
    const std::optional<QString> decided = undecidedPhoto(*job);
    if (!decided) {
        std::fprintf(stderr, "every photo of the job is decided already\n");
        return 1;
    }
    WeddingJob edited = *job;
    edited.decisions[*decided] = ManualChoice::keep;

    DeskServices services = DeskServices::standard();
    services.save = [](const WeddingJob &) {};

    std::vector<double> loads;
    for (int i = 0; i < runs; ++i) {
        Desk desk(services);
        loads.push_back(onceMs([&] { desk.load(*job, true); }));
    }

    std::vector<double> reloads;
    Desk desk(services);
    desk.load(*job, true);
    const int rebuilds = desk.relationRebuilds;
    for (int i = 0; i < runs; ++i)
        reloads.push_back(onceMs([&] { desk.load(i % 2 == 0 ? edited : *job, false); }));
    if (desk.relationRebuilds != rebuilds) {
        std::fprintf(stderr, "a reload rebuilt the relations\n");
        return 1;
    }

    std::printf("load\t%.1f ms\n", median(loads));
    std::printf("reload\t%.1f ms\n", median(reloads));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: review_state JOB.json\n");
        return 2;
    }
    return run(arguments[1]);
}
