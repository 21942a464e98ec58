// Times the similar-frame check among kept photos on a scanned job, every photo taken as kept:
//
//     kept_check <job.json> <preview folder>
//     run	412.30 ms
//     已检查 200 张 · 12 对相似画面
//
// The job and its previews are, for example, those bench/scan saved under LUMARETH_WORKSPACE (the job
// file, and the folder named by the job's id in upper case). One timed run, the previews decoded afresh
// as the check always does; run it under `taskset -c N` for a one-core figure.
// Exits 0 after timing, 1 with the error text when the document can't be read, 2 on a usage error.

#include "CommandLine.h"
#include "JobBench.h"
#include "grouping/RetainedSimilarity.h"
#include "model/WeddingJob.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const CommandLine::Grammar grammar {
        .usage = QStringLiteral("kept_check JOB.json PREVIEW_FOLDER"), .minimum = 2, .maximum = 2
    };
    const std::optional<CommandLine::Arguments> given
        = CommandLine::parse(application.arguments().mid(1), grammar);
    if (!given)
        return CommandLine::usageError(grammar);
    const std::optional<WeddingJob> read = readBenchJob(given->positional[0]);
    if (!read)
        return 1;
    const WeddingJob &job = *read;

    QList<RetainedSimilarity::Frame> frames;
    frames.reserve(job.photos.size());
    for (const Photo &photo : job.photos)
        frames.append({ photo.path, photo.camera, photo.captured, photo.preview });

    QElapsedTimer timer;
    timer.start();
    const RetainedSimilarity::Report report
        = RetainedSimilarity::run(frames, given->positional[1], {}, [] { return false; });
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    std::printf("run\t%.2f ms\n", ms);
    std::printf("%s\n", qUtf8Printable(report.summary()));
    return 0;
}
