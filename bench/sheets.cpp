// Times the review sheets' work on a large job, read from a file (make-bench-job --shoot JOB.json 5000):
//
//     sheets JOB.json [--runs N]
//
// prints one line per figure, "<name>\t<ms> ms": "rescreen preview" (the trial run of the rescreen
// sheet under a changed target, with the job's stored plan: one proposal run), "rescreen unplanned" (the
// same for the job without a stored plan: two runs), the medians of N runs (default 3), each with the
// program's proposal function after the sheet's first trial run (the job's own draft, as the sheet opens
// on it; untimed), so that what the engine kept from it serves the edited draft as in the sheet; then
// "rescreen keystroke", the main thread's time for one edit of the draft while the sheet's trial run of the
// previous edit computes (the controller, the rules form, the sheet and its layout), the median of 20 edits,
// and its 95th percentile as "rescreen keystroke p95"; then "fill open" (the fill sheet for the delivery as a
// whole, made and shown: its alternates over the stored plan), "fill unscored" (the same for the job whose
// plan carries no fill score: one fresh proposal run) and "timeline open" (the moment timeline made and
// shown: the starts of every scene and camera), medians of N runs. The job is stored in a temporary data
// root.
// Runs offscreen unless QT_QPA_PLATFORM names a platform.

#include "CommandLine.h"
#include "JobBench.h"
#include "StepTiming.h"
#include "WindowBench.h"
#include "imaging/PreviewCache.h"
#include "library/ProjectLibrary.h"
#include "selection/Propose.h"
#include "sheets/FillSheet.h"
#include "sheets/MomentTimeline.h"
#include "sheets/RescreenSheet.h"
#include "workspace/Desk.h"
#include "workspace/DeskServices.h"

#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <vector>

namespace {

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return percentile(times, 0.5);
}

// The job's draft with another target: the rescreen a photographer most often tries.
Rules changedTarget(Rules rules, int kept)
{
    rules.quantity = QuantityMode::target;
    rules.count = std::max(1, kept * 9 / 10);
    return rules;
}

void runEvents(int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
}

void keystrokes(const WeddingJob &job)
{
    Desk desk;
    desk.navigate(DeskRoute::projectPage(job.id));
    desk.openRescreen();
    if (!desk.editingRules()) {
        std::fprintf(stderr, "the job can't be rescreened (not finished?)\n");
        return;
    }
    RescreenSheet sheet(desk);
    sheet.show();
    runEvents(50);
    const int kept = desk.count(GalleryStatus::keep);
    std::vector<double> times;
    for (int edit = 0; edit < 21; ++edit) {
        const Rules rules = changedTarget(desk.rules(), kept + edit % 2);
        // The first edit starts the computation the others are timed against.
        const double ms = onceMs([&] {
            desk.setRules(rules);
            QCoreApplication::sendPostedEvents();
        });
        if (edit > 0)
            times.push_back(ms);
        // Past the pause: the trial run of this edit is computing when the next edit comes.
        runEvents(int(RescreenPreviewTask::pause.count()) + 60);
    }
    reportSpread("rescreen keystroke", times);
    sheet.hide();
    QThreadPool::globalInstance()->waitForDone();
}

// The median time to make and show a sheet over the job, opened in a controller of its own for each run,
// so that what the proposal function keeps from one run serves none of the next.
template <class Make> double sheetOpen(const WeddingJob &job, int runs, Make make)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        Desk desk;
        desk.navigate(DeskRoute::projectPage(job.id));
        times.push_back(onceMs([&] {
            const std::unique_ptr<QDialog> sheet(make(desk));
            sheet->show();
        }));
    }
    return median(times);
}

} // namespace

int main(int argc, char **argv)
{
    WindowBenchApplication application(argc, argv);
    const CommandLine::Grammar grammar { .usage = QStringLiteral("sheets JOB.json [--runs N]"),
        .options = { QStringLiteral("--runs") },
        .minimum = 1,
        .maximum = 1 };
    const std::optional<CommandLine::Arguments> read
        = CommandLine::parse(application.arguments().mid(1), grammar);
    const std::optional<int> runCount = read
        ? CommandLine::number(read->value(QStringLiteral("--runs"), QStringLiteral("3")), 1)
        : std::nullopt;
    if (!runCount)
        return CommandLine::usageError(grammar);
    const std::optional<WeddingJob> job = readBenchJob(read->positional.first());
    if (!job)
        return 1;

    WeddingJob planned = *job;
    if (!planned.plan)
        planned.plan = Selection::propose(planned);
    // The proposal function of the program's controller, fresh for each figure.
    const auto programPropose = [] { return DeskServices::standard().propose; };
    ScanServices::Propose propose = programPropose();
    int kept = 0;
    qsizetype sink = 0;
    const ShootingType type = planned.shootingType.value_or(ShootingType::wedding);
    std::vector<double> times;
    sink += qsizetype(RescreenPreview::of(planned, planned.rules, type, propose).plan.size());
    for (int run = 0; run < *runCount; ++run)
        times.push_back(onceMs([&] {
            const RescreenPreview preview
                = RescreenPreview::of(planned, changedTarget(planned.rules, 600), type, propose);
            kept = preview.kept;
            sink += qsizetype(preview.plan.size());
        }));
    report("rescreen preview", median(times));

    WeddingJob unplanned = planned;
    unplanned.plan.reset();
    times.clear();
    propose = programPropose();
    sink += qsizetype(RescreenPreview::of(unplanned, unplanned.rules, type, propose).plan.size());
    for (int run = 0; run < *runCount; ++run)
        times.push_back(onceMs([&] {
            sink += qsizetype(
                RescreenPreview::of(unplanned, changedTarget(unplanned.rules, kept), type, propose)
                    .plan.size());
        }));
    report("rescreen unplanned", median(times));

    QTemporaryDir data;
    qputenv("LUMARETH_WORKSPACE", data.filePath(QStringLiteral("data")).toUtf8());
    planned.finished = true;
    ProjectLibrary::importProjects({ planned });
    keystrokes(planned);

    FillRequest request;
    request.count = 50;
    const auto fill = [&request](Desk &desk) { return new FillSheet(desk, request, PreviewCache::shared()); };
    report("fill open", sheetOpen(planned, *runCount, fill));
    WeddingJob unscored = planned;
    unscored.id = QUuid::createUuid();
    for (auto &[id, proposal] : *unscored.plan)
        proposal.fillScore.reset();
    ProjectLibrary::importProjects({ unscored });
    report("fill unscored", sheetOpen(unscored, *runCount, fill));
    report(
        "timeline open", sheetOpen(planned, *runCount, [](Desk &desk) { return new MomentTimeline(desk); }));
    return sink < 0 ? 1 : 0;
}
