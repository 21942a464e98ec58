// Times the workspace controller on one large project: the job is imported into an empty data root,
// then each step runs once on the main thread, as the window would run it.
//
//     desk JOB.json
//
// The data root is LUMARETH_WORKSPACE, which must be set and must not hold a library yet (the program
// refuses to touch an existing one). Prints one line per step, "<name>\t<ms> ms": "projects" (reading the
// project list), "open" (navigating to the project: reading its job and applying it), "apply" (applying
// the open job again), "schedule" (scheduling a save, the main thread's share), "save" (the delayed write
// on the save queue) and "flush" (writing a pending save at once). The files stay behind: remove the
// data root afterwards.

#include "workspace/Desk.h"
#include "JobBench.h"
#include "ScratchDataRoot.h"
#include "library/ProjectLibrary.h"

#include <QCoreApplication>

#include <atomic>

namespace {

int failure(const QString &message)
{
    std::fprintf(stderr, "%s\n", qUtf8Printable(message));
    return 1;
}

void report(const char *name, double ms)
{
    std::printf("%s\t%.1f ms\n", name, ms);
}

int run(const QString &jobPath)
{
    if (const std::optional<QString> problem = scratchDataRootProblem())
        return failure(*problem);
    const std::optional<WeddingJob> job = readBenchJob(jobPath);
    if (!job)
        return 1;
    ProjectLibrary::importProjects({ *job });

    // The delayed write is timed where it runs, on the save queue.
    std::atomic<double> writeMs = 0;
    DeskServices services = DeskServices::standard();
    services.save = [&writeMs, store = services.save](
                        const WeddingJob &saved) { writeMs = onceMs([&] { store(saved); }); };
    Desk desk(services);
    if (desk.error())
        return failure(*desk.error());

    report("projects", onceMs([&] { desk.refreshProjects(); }));
    report("open", onceMs([&] { desk.navigate(DeskRoute::projectPage(job->id)); }));
    if (!desk.job())
        return failure(desk.error().value_or(QStringLiteral("the project did not open")));
    report("apply", onceMs([&] { desk.load(*desk.job(), false); }));
    report("schedule", onceMs([&] { desk.scheduleSave(*desk.job()); }));
    while (desk.pendingSave)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    report("save", writeMs);
    desk.scheduleSave(*desk.job());
    report("flush", onceMs([&] { desk.flushPendingSave(); }));
    if (desk.error())
        return failure(*desk.error());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: desk JOB.json\n");
        return 2;
    }
    return run(arguments[1]);
}
