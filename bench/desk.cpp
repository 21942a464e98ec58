// Times the workspace controller on one large project: the job is imported into an empty data root,
// then each step runs once on the main thread, as the window would run it.
//
//     desk JOB.json
//     desk --queue FOLDER [--workers N]
//
// The data root is LUMARETH_WORKSPACE, which must be set and must not hold a library yet (the program
// refuses to touch an existing one). Prints one line per step, "<name>\t<ms> ms": "projects" (reading the
// project list), "open" (navigating to the project: reading its job and applying it), "apply" (applying
// the open job again), "schedule" (scheduling a save, the main thread's share), "save" (the delayed write
// on the save queue), "flush" (writing a pending save at once), "finish rescreen" (applying a rescreen
// preview that moves every tenth kept photo out of keep: change list, backup, applying the job and
// resetting the gallery), "export photos" (the photos of the keep scope) and "scope name" (the export
// button's label). The files stay behind: remove the data root afterwards.
//
// With --queue, the folder is imported and scanned as the window does it: "prepare" (the import's
// preparation, start to preview), "queue" (the scan queue over the new project, start to end), "main
// thread" (the time the main thread spent in the controller's callbacks meanwhile) and "scan alone"
// (the same scan of a second copy of the project by Intake::scan, in the same environment).

#include "workspace/Desk.h"
#include "CommandLine.h"
#include "JobBench.h"
#include "ScratchDataRoot.h"
#include "library/ProjectLibrary.h"
#include "workspace/StandardScan.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <QCoreApplication>

#include <atomic>

namespace {

// Counts the time spent delivering events, nested deliveries once.
class TimedApplication : public QCoreApplication {
public:
    using QCoreApplication::QCoreApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (m_depth > 0)
            return QCoreApplication::notify(receiver, event);
        ++m_depth;
        QElapsedTimer timer;
        timer.start();
        const bool handled = QCoreApplication::notify(receiver, event);
        deliveringNs += timer.nsecsElapsed();
        --m_depth;
        return handled;
    }

    qint64 deliveringNs = 0;

private:
    int m_depth = 0;
};

int failure(const QString &message)
{
    std::fprintf(stderr, "%s\n", qUtf8Printable(message));
    return 1;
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

    desk.openRescreen();
    if (desk.canRefreshTechnical())
        return failure(QStringLiteral("the job's analysis is not up to date: a rescreen would refresh it"));
    RescreenPreview preview { .jobID = desk.job()->id,
        .type = desk.selectedType(),
        .rules = desk.rules(),
        .plan = desk.job()->plan.value_or(std::map<QString, Proposal>()) };
    int kept = 0;
    for (const QString &id : desk.orderedPhotoIDs) {
        if (desk.statusByID.value(id) == GalleryStatus::keep && kept++ % 10 == 0)
            preview.plan[id].state = ProposalState::alternate;
    }
    report("finish rescreen", onceMs([&] { desk.applyRescreen(preview); }));
    if (desk.error())
        return failure(*desk.error());
    if (!desk.job()->rescreenChanges || desk.job()->rescreenChanges->isEmpty())
        return failure(QStringLiteral("the rescreen moved no photo"));
    desk.flushPendingSave();

    ExportScope keep;
    keep.status = GalleryStatus::keep;
    qsizetype taken = 0;
    report("export photos", onceMs([&] { taken = desk.exportPhotos(keep).size(); }));
    QString name;
    report("scope name", onceMs([&] { name = desk.exportScopeName(); }));
    std::printf("# %lld of %d kept photos moved, %lld kept after, label %s\n",
        qlonglong(desk.job()->rescreenChanges->size()), kept, qlonglong(taken), qUtf8Printable(name));
    return 0;
}

// Runs the event loop until `done` holds.
void spinUntil(const std::function<bool()> &done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

int queue(const QString &folder, std::optional<int> workers)
{
    if (const std::optional<QString> problem = scratchDataRootProblem())
        return failure(*problem);
    Desk desk;
    const QUrl root = QUrl::fromLocalFile(QFileInfo(folder).absoluteFilePath() + u'/');

    report("prepare", onceMs([&] {
        desk.install({ root }, false, false);
        spinUntil([&] { return !desk.busy(); });
    }));
    if (!desk.importPreview() || desk.importPreview()->prepared.projects.size() != 1)
        return failure(desk.error().value_or(QStringLiteral("the folder did not make one new project")));
    desk.confirmImport(*desk.importPreview(), std::nullopt, std::nullopt);
    if (!desk.job())
        return failure(desk.error().value_or(QStringLiteral("the project did not open")));
    Rules rules = desk.rules();
    rules.concurrentReads = workers;
    desk.setRules(rules);
    const WeddingJob draft = *desk.job();

    // The main thread's share: the time its event loop spends delivering events.
    TimedApplication &application = *static_cast<TimedApplication *>(QCoreApplication::instance());
    application.deliveringNs = 0;
    const double queueMs = onceMs([&] {
        desk.start();
        spinUntil([&] { return !desk.busy(); });
    });
    const qint64 busyNs = application.deliveringNs;
    if (desk.error())
        return failure(*desk.error());
    if (!desk.scanFinished())
        return failure(QStringLiteral("the scan did not finish"));
    report("queue", queueMs);
    report("main thread", double(busyNs) / 1e6);

    WeddingJob copy = draft;
    copy.id = QUuid::createUuid();
    copy.rules = rules;
    const Intake::ScanEnvironment environment = standardScanEnvironment();
    report("scan alone", onceMs([&] {
        Intake::scan(
            copy, environment, [](int, int, const QString &) {}, [] { return false; });
    }));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    TimedApplication application(argc, argv);
    const CommandLine::Grammar grammar { .usage
        = QStringLiteral("desk JOB.json | desk --queue FOLDER [--workers N]"),
        .options = { QStringLiteral("--queue"), QStringLiteral("--workers") },
        .maximum = 1 };
    const std::optional<CommandLine::Arguments> read
        = CommandLine::parse(application.arguments().mid(1), grammar);
    if (!read)
        return CommandLine::usageError(grammar);
    // Either a job file, or a folder to scan in the queue (with a number of workers).
    if (!read->given(QStringLiteral("--queue"))) {
        if (read->positional.size() != 1 || read->given(QStringLiteral("--workers")))
            return CommandLine::usageError(grammar);
        return run(read->positional[0]);
    }
    std::optional<int> workers;
    if (read->given(QStringLiteral("--workers")))
        workers = CommandLine::number(read->value(QStringLiteral("--workers")), 1);
    if (!read->positional.isEmpty() || (read->given(QStringLiteral("--workers")) && !workers))
        return CommandLine::usageError(grammar);
    return queue(read->value(QStringLiteral("--queue")), workers);
}
